/*
 * Supplies the real Qt-backed Dialogs used when no test has installed one, and the shared builders
 * of the boxes it shows. instance() prefers the installed answerer over the built-in QtDialogs.
 * Warnings and confirmations run modally to completion, while notices are shown and left open,
 * with a guarded pointer tracking the one open notice box.
 */
#include "dialogs.h"

#include "noticebox.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace
{

class QtDialogs : public Dialogs
{
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override
    {
        // exec() blocks until the box closes; the temporary unique_ptr then deletes the box.
        makeWarningBox(parent, title, text)->exec();
    }
    bool confirm(QWidget* parent, const QString& title, const QString& text) override
    {
        // Any answer but OK, Esc included, counts as declined.
        return makeConfirmBox(parent, title, text)->exec() == QMessageBox::Ok;
    }
    void notice(QWidget* parent, const QString& title, const QString& text) override
    {
        // One box at a time: a burst of notices fills the open box (up to its bound)
        // rather than stacking a box for each.
        if (m_openNotice && m_openNotice->isVisible()) {
            m_openNotice->addNotice(text);
            return;
        }
        // Released from the unique_ptr because show() returns at once; WA_DeleteOnClose lets Qt
        // delete the box when the user closes it.
        NoticeBox* box = makeNoticeBox(parent, title, text).release();
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        m_openNotice = box;
        box->show();
    }

private:
    // QPointer becomes null once the closed box is deleted, so the check above never touches a
    // freed box.
    QPointer<NoticeBox> m_openNotice;
};

Dialogs* g_installed = nullptr;

} // namespace

Dialogs& Dialogs::instance()
{
    // Built on first call and kept for the program's life, whether or not a test answerer is
    // installed.
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}

void Dialogs::install(Dialogs* d)
{
    g_installed = d;
}

std::unique_ptr<QMessageBox> Dialogs::makeWarningBox(QWidget* parent, const QString& title,
                                                     const QString& text)
{
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

std::unique_ptr<QMessageBox> Dialogs::makeConfirmBox(QWidget* parent, const QString& title,
                                                     const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text,
                                             QMessageBox::Ok | QMessageBox::Cancel, parent);
    box->setTextFormat(Qt::PlainText);
    // Left alone, the box makes its accepting button the default.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<NoticeBox> Dialogs::makeNoticeBox(QWidget* parent, const QString& title,
                                                  const QString& text)
{
    return std::make_unique<NoticeBox>(title, text, parent);
}
