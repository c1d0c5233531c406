#pragma once

#include <QString>

// The element and attribute names of one tag set of the XML layout file. Names that both
// sets share are constants of the reader and writer.
struct TXmlLayoutTags {
    QString Layout;
    QString Parameters;
    QString Layers;
    QString Layer;
    QString Groups;
    QString Group;
    QString Keys;
    QString Key;
    QString Column;
    QString Row;
    QString KeyText;
    QString RepeatEnabled;
    QString KeyType;
    QString PressCodes;
    QString ReleaseCodes;
    // The text-form attribute of every sequence element, and the key lock position's
    // sequence element.
    QString ScanCodes;
    // Legacy form of a sequence: one element per make code.
    QString ScanCode;
    QString Code;
    QString ExtCode;
    // The notes element of keys, reader sections and key lock positions.
    QString SectionNotes;
    QString Note;
    QString Number;
    QString Duration;
    QString Volume;
    QString SendEnter;
    QString StopOnError;
    QString Track1;
    QString Track2;
    QString Track3;
    QString Enabled;
    QString TrackPrefix;
    QString TrackSuffix;
    QString Position;
    QString PositionType;
    QString LockEnabled;
    QString NCREmulation;

    // The tags the program writes.
    static const TXmlLayoutTags& English();
    // The tags of older files, still read.
    static const TXmlLayoutTags& Russian();
};

// Names that both tag sets share.
namespace XmlLayoutNames {

inline const QString Vesion = QStringLiteral("Vesion");
inline const QString KeyboardID = QStringLiteral("KeyboardID");
inline const QString STop = QStringLiteral("STop");
inline const QString SLeft = QStringLiteral("SLeft");
inline const QString SRight = QStringLiteral("SRight");
inline const QString SBottom = QStringLiteral("SBottom");
inline const QString Top = QStringLiteral("Top");
inline const QString Left = QStringLiteral("Left");
inline const QString Right = QStringLiteral("Right");
inline const QString Bottom = QStringLiteral("Bottom");
inline const QString Picture = QStringLiteral("Picture");
inline const QString BackgroundColor = QStringLiteral("BackgroundColor");
inline const QString Text = QStringLiteral("Text");
inline const QString TextOrientation = QStringLiteral("TextOrientation");
inline const QString FontFixels = QStringLiteral("FontFixels");
inline const QString FontCharset = QStringLiteral("FontCharset");
inline const QString FontColor = QStringLiteral("FontColor");
inline const QString FontHeight = QStringLiteral("FontHeight");
inline const QString FontName = QStringLiteral("FontName");
inline const QString FontSize = QStringLiteral("FontSize");
inline const QString FontStyle = QStringLiteral("FontStyle");
inline const QString Data = QStringLiteral("Data");
inline const QString MSR = QStringLiteral("MSR");
inline const QString LightIndication = QStringLiteral("LightIndication");
inline const QString KeyLock = QStringLiteral("KeyLock");
inline const QString NixdorfEmulation = QStringLiteral("NixdorfEmulation");
inline const QString ScrollWheel = QStringLiteral("ScrollWheel");
inline const QString ScrollUp = QStringLiteral("ScrollUp");
inline const QString ScrollDown = QStringLiteral("ScrollDown");
inline const QString SingleClick = QStringLiteral("SingleClick");
inline const QString DoubleClick = QStringLiteral("DoubleClick");
inline const QString Codes = QStringLiteral("Codes");
inline const QString Notes = QStringLiteral("Notes");
inline const QString IButton = QStringLiteral("IButton");
inline const QString Prefix = QStringLiteral("Prefix");
inline const QString Suffix = QStringLiteral("Suffix");
inline const QString DefKey = QStringLiteral("DefKey");
inline const QString RegKeys = QStringLiteral("RegKeys");
inline const QString IButtonKey = QStringLiteral("IButtonKey");
inline const QString Number = QStringLiteral("Number");
inline const QString SendCode = QStringLiteral("SendCode");
// What an iButton key does (send its codes or switch layers); written only when it switches.
inline const QString CodeType = QStringLiteral("CodeType");

} // namespace XmlLayoutNames
