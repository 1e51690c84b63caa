// Macro library and macro encoding slots of the view host, and the delivery of captured
// input to the root document. The slots forward to MacroLibrary and MacroEncoder.
#include "connectionstatus.h"
#include "dialogs.h"
#include "documentcall.h"
#include "hid_thread.h"
#include "keynames.h"
#include "macroencoder.h"
#include "macrolibrary.h"
#include "myqquickview.h"
#include "runtimepaths.h"
#include "storeprompts.h"

void myQQuickView::initMacros()
{
    // Built now rather than on the first recorded macro.
    KeyNames::table();
    m_macros = new MacroLibrary(RuntimePaths::macroFolder(), this);
    m_macroEncoder = new MacroEncoder(m_macros, this);

    // The transport is attached after construction and may be swapped, so it is looked up
    // on every call. Without one, the mouse is the device, as the transport's default.
    m_macros->setDeviceId(
        [this]() -> uint { return hid ? hid->currentDevice : MacroLibrary::kMouse; });
    m_macros->setMessages(messageTexts());
    // A macro that did not reach the disk is told like any other setting.
    if (m_connection)
        connect(m_macros, &MacroLibrary::writeFailed, m_connection, &ConnectionStatus::saveFailed);

    m_macroEncoder->setMouseSender([this](uchar slot, uchar* bytes) {
        if (hid)
            hid->hid_13H_SetMacroKey(slot, bytes);
    });
    m_macroEncoder->setKeyboardSender([this](uchar slot, uchar* bytes) {
        if (hid)
            hid->hid_11H_SetMacroKey(slot, bytes);
    });
    m_macroEncoder->setMessages(messageTexts());
}

void myQQuickView::loadMacroIniFromFile(QVariant name)
{
    // Not later: a file dialog that opens long after the click would puzzle.
    Q7_CALL_OR_REFUSE();
    StorePrompts::importMacro(*m_macros, name, this);
}

void myQQuickView::saveMacroIniToFile(QVariant name)
{
    Q7_CALL_OR_REFUSE();
    StorePrompts::exportMacro(*m_macros, name, this);
}

void myQQuickView::renameMacroIniFile(QVariant oldName, QVariant newName)
{
    Q7_CALL_OR_LATER(renameMacroIniFile(oldName, newName));
    StorePrompts::renameMacro(*m_macros, oldName, newName, this);
}

QVariant myQQuickView::createMacroIni()
{
    Q7_CALL_OR_REFUSE(QString());
    return m_macros->createMacroIni();
}

QVariant myQQuickView::deleteMacroIni(QVariant name)
{
    Q7_CALL_OR_REFUSE(false);
    return m_macros->deleteMacroIni(name);
}

QStringList myQQuickView::getMacroIniNames()
{
    return m_macros->getMacroIniNames();
}

QVariant myQQuickView::saveMacroIni(QVariant name, QStringList macros)
{
    Q7_CALL_OR_REFUSE(false);
    // An assigned macro goes to the mouse again once its lines are on disk, and what the
    // sending has to tell comes after the save.
    std::optional<MacroLibrary::ResendTarget> resend;
    const QVariant saved = m_macros->saveMacroIni(name, macros, &resend);
    if (resend && resend->device == MacroLibrary::kMouse)
        StorePrompts::sendMouseMacro(*m_macroEncoder, resend->slot, name, this);
    else if (resend && resend->device == MacroLibrary::kKeyboard)
        StorePrompts::sendKeyboardMacro(*m_macroEncoder, resend->slot, name, this);
    return saved;
}

QStringList myQQuickView::loadMacroIni(QVariant name)
{
    // It may tell of a file it cannot read.
    Q7_CALL_OR_REFUSE(QStringList());
    return StorePrompts::loadMacro(*m_macros, name, this);
}

QVariantList myQQuickView::loadMacroIniConfig(QVariant name)
{
    return m_macros->loadMacroIniConfig(name);
}

void myQQuickView::setMacroIniConfig(QVariant name, QVariantList config)
{
    Q7_CALL_OR_LATER(setMacroIniConfig(name, config));
    m_macros->setMacroIniConfig(name, config);
}

QVariantList myQQuickView::macroIncode(QVariantList macros)
{
    // A script cannot hand over or take back a QList<uchar>; lists of variants it can.
    QStringList lines;
    lines.reserve(macros.size());
    for (const QVariant& line : macros)
        lines << line.toString();
    QVariantList bytes;
    for (uchar b : m_macroEncoder->macroIncode(lines))
        bytes << int(b);
    return bytes;
}

void myQQuickView::ui_11H_SetMacroKey(QVariant macroId, QVariant name)
{
    Q7_CALL_OR_LATER(ui_11H_SetMacroKey(macroId, name));
    StorePrompts::sendKeyboardMacro(*m_macroEncoder, macroId, name, this);
}

void myQQuickView::ui_13H_SetMacroKey(QVariant macroId, QVariant name)
{
    Q7_CALL_OR_LATER(ui_13H_SetMacroKey(macroId, name));
    StorePrompts::sendMouseMacro(*m_macroEncoder, macroId, name, this);
}

void myQQuickView::showWarning(QVariant title, QVariant text)
{
    Q7_CALL_OR_LATER(showWarning(title, text));
    Dialogs::instance().warning(this, title.toString(), text.toString());
}

void myQQuickView::deliverKeyboardEvent(bool isDown, uchar usage)
{
    invokeRoot("detectKeyboard", {QVariant(isDown), QVariant(int(usage))}, true);
}

void myQQuickView::deliverMouseEvent(bool isDown, uint code, uint x, uint y)
{
    invokeRoot("detectMouse", {QVariant(isDown), QVariant(code), QVariant(x), QVariant(y)}, true);
}
