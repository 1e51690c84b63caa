// Application configuration and profile store slots of the view host: each forwards to its
// service (ApConfigStore, ProfileStore).
#include "apconfigstore.h"
#include "backgroundwriter.h"
#include "dialogs.h"
#include "documentcall.h"
#include "filewarning.h"
#include "hid_thread.h"
#include "macrolibrary.h"
#include "myqquickview.h"
#include "picturecheck.h"
#include "profilestore.h"
#include "runtimepaths.h"
#include "storeprompts.h"
#include "tellqueue.h"
#include "uitext.h"
#include "undokeeper.h"

#include <QDebug>
#include <QPointer>

namespace
{

// How long a box told at the end of an action waits for the writes asked for before it.
constexpr int kTellCatchUpMs = 500;

// The files hold every change asked for so far (the undo reads and compares them).
void writeOut(ProfileStore& profiles, MacroLibrary& macros)
{
    profiles.flush();
    macros.flush();
}

} // namespace

void myQQuickView::initStores()
{
    m_apConfig =
        new ApConfigStore(RuntimePaths::settingFolder(), RuntimePaths::imageFolder(), this);
    m_profiles = new ProfileStore(RuntimePaths::settingFolder(), this);
    m_apConfig->setMessages(messageTexts());
    m_profiles->setMessages(messageTexts());
}

void myQQuickView::initWrites()
{
    m_writer = new BackgroundWriter(this);
    // A page's APPLY stores up to twenty keys: each file is written once for all of them,
    // off the window's thread. The configuration and the macros are written there too, in
    // the same turn, so the program's end waits for all of them at most once.
    m_profiles->setBatchedWrites(true, m_writer);
    m_apConfig->setWriter(m_writer);
    m_macros->setWriter(m_writer);
    // A box told at the end of an action comes after the failures of the writes the action
    // asked for before it (the disk answers in milliseconds; a stalled one is not waited for
    // long).
    TellQueue::setCatchUp([writer = QPointer<BackgroundWriter>(m_writer)] {
        if (writer)
            writer->catchUp(kTellCatchUpMs);
    });
    // An import or export that returned before the disk answered is told when it fails, with
    // the box it would have shown.
    const auto tellFailed = [](FileKind kind) {
        return [kind](const QString& path) {
            TellQueue::tellLater([kind, path] {
                Dialogs::instance().warning(nullptr, refusalTitle(kind),
                                            refusalText(kind, SettingsFile::Refusal::None, path));
            });
        };
    };
    connect(m_macros, &MacroLibrary::importFailed, this, tellFailed(FileKind::MacroImport));
    connect(m_macros, &MacroLibrary::exportFailed, this, tellFailed(FileKind::MacroExport));
    connect(m_profiles, &ProfileStore::exportFailed, this, tellFailed(FileKind::ProfileExport));
}

bool myQQuickView::saveApConfig(QVariantList apConfigs)
{
    Q7_CALL_OR_REFUSE(false);
    return m_apConfig->save(apConfigs);
}

QVariantList myQQuickView::loadApConfig()
{
    return PictureCheck::withUsableBackground(m_apConfig->load());
}

QVariantList myQQuickView::loadFactoryApConfig()
{
    return m_apConfig->loadFactory();
}

QVariantList myQQuickView::loadDeviceApConfig()
{
    return m_apConfig->loadDevice();
}

bool myQQuickView::resetApconfig()
{
    Q7_CALL_OR_REFUSE(false);
    return StorePrompts::resetApConfig(*m_apConfig);
}

bool myQQuickView::getIsSkinShow()
{
    return m_apConfig->isSkinShow();
}

QString myQQuickView::getCustomFilePath()
{
    Q7_CALL_OR_REFUSE(QString());
    return StorePrompts::customFilePath(*m_apConfig, this);
}

void myQQuickView::syncFW()
{
    Q7_CALL_OR_LATER(syncFW());
    if (!hid)
        return;
    Hid_Thread* transport = hid;
    m_profiles->syncFW(transport->currentDevice, [transport](uchar index, uchar* buffer512) {
        transport->hid_92H_GetUserPicture(index, buffer512);
    });
}

QVariantList myQQuickView::loadDefaultProfile(uchar uiPageId)
{
    return m_profiles->loadDefaultProfile(uiPageId);
}

// An index that is no integer 0..9 (text, NaN, a fraction) reaches the store as -1, which
// every operation refuses.
bool myQQuickView::loadProfile(QVariant profile)
{
    Q7_CALL_OR_REFUSE(false);
    return StorePrompts::importProfile(*m_profiles, ProfileStore::slotIndex(profile), this);
}

bool myQQuickView::saveProfile(QVariant profile)
{
    Q7_CALL_OR_REFUSE(false);
    return StorePrompts::exportProfile(*m_profiles, ProfileStore::slotIndex(profile), this);
}

bool myQQuickView::resetProfile(QVariant profile)
{
    Q7_CALL_OR_REFUSE(false);
    return StorePrompts::resetProfile(*m_profiles, ProfileStore::slotIndex(profile));
}

QVariantList myQQuickView::getKeydefine(QVariant matrixId)
{
    return m_profiles->keydefine(matrixId, hid ? hid->currentDevice : 1);
}

QVariantList myQQuickView::getMacroIndexUsedByOtherProfiles()
{
    return m_profiles->macroIndexesUsed(m_profiles->currentProfile());
}

bool myQQuickView::keepForUndo(QVariant profile, bool macros)
{
    Q7_CALL_OR_REFUSE(false);
    if (!m_undo)
        m_undo = std::make_unique<UndoKeeper>(m_profiles, m_macros);
    int slot = ProfileStore::slotIndex(profile);
    // -1 names no slot; anything else that is not a slot is refused, not read as none.
    if (slot < 0 && !(profile.canConvert<double>() && profile.toDouble() == -1.0)) {
        m_undo->drop();
        return false;
    }
    // The kept copy is what the file holds: changes still waiting for their write go first.
    writeOut(*m_profiles, *m_macros);
    return m_undo->keep(slot, macros);
}

void myQQuickView::sealUndo()
{
    Q7_CALL_OR_LATER(sealUndo());
    if (!m_undo)
        return;
    writeOut(*m_profiles, *m_macros);
    m_undo->seal();
}

bool myQQuickView::undoLastAction()
{
    Q7_CALL_OR_REFUSE(false);
    QString error;
    if (!m_undo || !m_undo->canUndo())
        return false;
    // Changes made since the action are on disk, where the undo compares what it kept.
    writeOut(*m_profiles, *m_macros);
    if (m_undo->undo(&error))
        return true;
    qWarning().noquote() << "Undo:" << error;
    // Without a parent: the host window's style sheet would paint the box dark on dark.
    Dialogs::instance().warning(
        nullptr, window()->windowTitle(),
        UiText::get(UiText::NothingUndone, "Nothing was undone: %1.").arg(error));
    return false;
}

void myQQuickView::dropUndo()
{
    Q7_CALL_OR_LATER(dropUndo());
    if (m_undo)
        m_undo->drop();
}

int myQQuickView::askUnapplied(QVariant text)
{
    Q7_CALL_OR_REFUSE(int(Dialogs::Cancel));
    return int(
        Dialogs::instance().applyDiscardCancel(nullptr, window()->windowTitle(), text.toString()));
}
