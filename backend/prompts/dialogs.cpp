/*
 * Implements the Dialogs facade used for file dialogs and message boxes. instance() returns the
 * Qt-backed QtDialogs unless another implementation was installed. The static make*Box builders
 * create each box and hand it back owned by a unique_ptr. Modal calls build a box and exec() it.
 * notice() instead shows a non-blocking, application-modal box that deletes itself on close and
 * takes in later notices while it stays open. Every built box shows its text as plain text.
 */
#include "dialogs.h"

#include "noticebox.h"
#include "uitext.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace
{

// The box's buttons speak the program's language, not the system's.
void nameButtons(QMessageBox& box)
{
    // button() returns null for a button the box lacks, so the warning box, which has only OK,
    // skips the Cancel branch.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(UiText::get(UiText::Ok, "OK"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(UiText::get(UiText::CancelButton, "Cancel"));
}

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
        // exec() blocks in a nested event loop; the unique_ptr deletes the box once the statement
        // ends.
        makeWarningBox(parent, title, text)->exec();
    }
    bool confirm(QWidget* parent, const QString& title, const QString& text) override
    {
        // Because of the escape button set in makeConfirmBox, Escape or closing the window yields
        // Cancel, so only a click on OK returns true.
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
        // Ownership leaves the unique_ptr here: WA_DeleteOnClose deletes the box when it closes.
        NoticeBox* box = makeNoticeBox(parent, title, text).release();
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        m_openNotice = box;
        box->show();
    }

private:
    // A QPointer clears itself when the box is deleted on close, so the check in notice() never
    // reaches a destroyed box.
    QPointer<NoticeBox> m_openNotice;
};

Dialogs* g_installed = nullptr;

} // namespace

Dialogs& Dialogs::instance()
{
    static QtDialogs real;
    // The static QtDialogs is built on first call; installing null falls back to it.
    return g_installed ? *g_installed : real;
}

void Dialogs::install(Dialogs* d)
{
    // The pointer is stored as is, so the installed object must outlive its installation.
    g_installed = d;
}

std::unique_ptr<QMessageBox> Dialogs::makeWarningBox(QWidget* parent, const QString& title,
                                                     const QString& text)
{
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // Plain text keeps a path containing < or & from being read as markup.
    box->setTextFormat(Qt::PlainText);
    nameButtons(*box);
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
    // Escape and the window's close button both count as Cancel.
    box->setEscapeButton(QMessageBox::Cancel);
    nameButtons(*box);
    return box;
}

Dialogs::Choice Dialogs::applyDiscardCancel(QWidget* parent, const QString& title,
                                            const QString& text)
{
    // exec() returns the clicked standard button; any other result, Cancel included, maps to
    // Cancel.
    switch (makeApplyDiscardBox(parent, title, text)->exec()) {
    case QMessageBox::Apply:
        return Apply;
    case QMessageBox::Discard:
        return Discard;
    default:
        return Cancel;
    }
}

std::unique_ptr<QMessageBox> Dialogs::makeApplyDiscardBox(QWidget* parent, const QString& title,
                                                          const QString& text)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, title, text,
        QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // The text names pages in the chosen language's words.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Apply);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<NoticeBox> Dialogs::makeNoticeBox(QWidget* parent, const QString& title,
                                                  const QString& text)
{
    // The caller takes ownership; notice() releases it to delete-on-close.
    return std::make_unique<NoticeBox>(title, text, parent);
}
