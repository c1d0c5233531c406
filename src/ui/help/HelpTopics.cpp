/*
 * Maps a window to its place in the user guide through one fixed table from class name to page and
 * anchor. TopicFor climbs from the window through its parents and tries each one's class and base
 * classes, falling back to the guide's first page; AllTopics lists the table's targets.
 */
#include "ui/help/HelpTopics.h"

#include <QHash>
#include <QMetaObject>
#include <QWidget>

namespace HelpTopics {

namespace {

const QHash<QString, QString>& Table() {
    // Built on the first call and shared by all later ones. Keys must match the class names in
    // Qt's meta-objects exactly, so renaming a window class means changing its entry here.
    static const QHash<QString, QString> table = {
        {QStringLiteral("TfmMain"), QStringLiteral("index.html")},
        {QStringLiteral("TfmKeyDlg"), QStringLiteral("editing.html#key-dialog")},
        {QStringLiteral("TfmCodes"), QStringLiteral("editing.html#codes")},
        {QStringLiteral("TfmCstKey"), QStringLiteral("editing.html#custom-key")},
        {QStringLiteral("TfmStdKey"), QStringLiteral("editing.html#standard-key")},
        {QStringLiteral("TfmNotes"), QStringLiteral("editing.html#melodies")},
        {QStringLiteral("TfmPicture"), QStringLiteral("editing.html#pictures")},
        {QStringLiteral("TfmKeyboard"), QStringLiteral("editing.html#layout-properties")},
        {QStringLiteral("TfmNewLayout"), QStringLiteral("files.html#new")},
        {QStringLiteral("TfmMSR"), QStringLiteral("sections.html#reader")},
        {QStringLiteral("TfmKeyLock"), QStringLiteral("sections.html#keylock")},
        {QStringLiteral("TfmIButton"), QStringLiteral("sections.html#ibutton")},
        {QStringLiteral("TfmIButtonKey"), QStringLiteral("sections.html#ibutton")},
        {QStringLiteral("TfmScrollWheel"), QStringLiteral("sections.html#wheel")},
        {QStringLiteral("TfmFind"), QStringLiteral("checking.html#find")},
        {QStringLiteral("TfmReplace"), QStringLiteral("checking.html#replace")},
        {QStringLiteral("TfmMessageWindow"), QStringLiteral("checking.html#messages")},
        {QStringLiteral("TfmProgress"), QStringLiteral("device.html#progress")},
        {QStringLiteral("TfmTest"), QStringLiteral("device.html#test")},
        {QStringLiteral("TfmInfo"), QStringLiteral("device.html#info")},
        {QStringLiteral("TfmDevices"), QStringLiteral("device.html#devices")},
        {QStringLiteral("TfmPreview"), QStringLiteral("printing.html#preview")},
        {QStringLiteral("TfmSettings"), QStringLiteral("settings.html#dialog")},
        {QStringLiteral("TfmUpdates"), QStringLiteral("settings.html#updates")},
        {QStringLiteral("TfmAbout"), QStringLiteral("settings.html#updates")},
        {QStringLiteral("TfmError"), QStringLiteral("troubleshooting.html#errors")},
    };
    return table;
}

} // namespace

QString Contents() {
    return QStringLiteral("index.html");
}

QString TopicFor(const QWidget* window) {
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        // Base classes come before the parent, so a subclass of a listed window gets that window's
        // topic. A plain QMessageBox over TfmKeyDlg finds nothing among its own classes, then
        // takes the parent's "editing.html#key-dialog".
        for (const QMetaObject* meta = w->metaObject(); meta; meta = meta->superClass()) {
            const auto found = Table().constFind(QLatin1String(meta->className()));
            if (found != Table().constEnd())
                return *found;
        }
    }
    return Contents();
}

QStringList AllTopics() {
    QStringList topics = Table().values();
    // Several windows may share a topic, as TfmUpdates and TfmAbout do. Sorting gives a steady
    // order, which a hash does not.
    topics.removeDuplicates();
    topics.sort();
    return topics;
}

} // namespace HelpTopics
