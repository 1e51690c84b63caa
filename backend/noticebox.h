#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The box that shows text notices other processes send. The text is plain (never markup,
// so a notice cannot make the box load pictures or files), it sits in a read-only area that
// scrolls, and the box never grows past a share of the available screen, so OK stays
// reachable whatever the length. Notices that arrive while the box is open are added to it
// up to a bound; beyond it they are only counted.
//
// The single OK button is never the default: an Enter typed for another window does not
// dismiss a notice unread.
class NoticeBox : public QDialog
{
    Q_OBJECT
public:
    // At most this many notices, and this many characters of them, are kept in one box.
    static constexpr int kMaxNotices = 50;
    static constexpr int kMaxChars = 256 * 1024;
    // Largest share of the available screen the box may take in each direction.
    static constexpr double kScreenShare = 0.8;

    NoticeBox(const QString& title, const QString& text, QWidget* parent = nullptr);

    // Adds a notice below those already shown, or only counts it once the box is full.
    void addNotice(const QString& text);

    // Everything the text area holds.
    QString text() const;
    int shownNotices() const { return m_shown; }
    int unshownNotices() const { return m_unshown; }
    QPlainTextEdit* textArea() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }
    QLabel* unshownLabel() const { return m_more; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Grows the box towards what its text needs with the added notice, never past the
    // screen share.
    void fitToText(const QString& added);
    // Moves the box, frame included, back onto the available screen where it reaches past.
    void keepOnScreen();

    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_more = nullptr;
    int m_shown = 0;
    int m_unshown = 0;
    int m_chars = 0;
    bool m_placed = false;
    // Width of the text chosen for the first notice, and the height of all shown.
    int m_textWidth = 0;
    int m_textHeight = 0;
    QSize m_chrome;
    int m_margins = 0;
};
