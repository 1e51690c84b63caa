/*
 * Stands in for the program's dialogs in tests. Each prompt returns the answer a test queued in a
 * next field and bumps its own counter, while the last title, text, caption and filter show what
 * was asked. Answers are not consumed, so one queued value answers every later prompt until the
 * test changes it.
 */
#pragma once

#include "dialogs.h"

#include <QString>

// A scripted answerer for tests: returns the queued answers and records what was shown.
class ScriptedDialogs : public Dialogs
{
public:
    QString nextOpen, nextSave;
    bool nextConfirm = false;
    // With nothing scripted, confirm returns false and applyDiscardCancel returns Cancel, so
    // unscripted prompts decline.
    Choice nextChoice = Cancel;
    int choices = 0;
    // A notice is also counted and recorded as a warning.
    int warnings = 0, notices = 0, confirms = 0, opens = 0, saves = 0;
    QString lastTitle, lastText, lastCaption, lastFilter;

    // Opens and saves share lastCaption and lastFilter, so after both kinds of prompt these fields
    // hold the later call's values.
    QString openFileName(QWidget*, const QString& caption, const QString&,
                         const QString& filter) override
    {
        ++opens;
        lastCaption = caption;
        lastFilter = filter;
        return nextOpen;
    }
    QString saveFileName(QWidget*, const QString& caption, const QString&,
                         const QString& filter) override
    {
        ++saves;
        lastCaption = caption;
        lastFilter = filter;
        return nextSave;
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        ++warnings;
        lastTitle = title;
        lastText = text;
    }
    void notice(QWidget* parent, const QString& title, const QString& text) override
    {
        ++notices;
        warning(parent, title, text);
    }
    Choice applyDiscardCancel(QWidget*, const QString& title, const QString& text) override
    {
        ++choices;
        lastTitle = title;
        lastText = text;
        return nextChoice;
    }
    bool confirm(QWidget*, const QString& title, const QString& text) override
    {
        ++confirms;
        lastTitle = title;
        lastText = text;
        return nextConfirm;
    }
};
