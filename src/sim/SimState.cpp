#include "sim/SimState.h"

#include "support/AtomicFile.h"
#include "support/Error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QLatin1String FormatName("Tastix keyboard simulator state");
constexpr int FormatVersion = 1;

QJsonObject InfoToJson(const TSimDeviceInfo& info) {
    QJsonObject json;
    json[QLatin1String("MajorVersion")] = info.MajorVersion;
    json[QLatin1String("MinorVersion")] = info.MinorVersion;
    json[QLatin1String("MemSize")] = info.MemSize;
    json[QLatin1String("Model")] = info.Model;
    json[QLatin1String("LayerCount")] = info.LayerCount;
    json[QLatin1String("Track1")] = info.Track1;
    json[QLatin1String("Track2")] = info.Track2;
    json[QLatin1String("Track3")] = info.Track3;
    json[QLatin1String("PosCount")] = info.PosCount;
    if (info.KeyCount)
        json[QLatin1String("KeyCount")] = *info.KeyCount;
    return json;
}

// Reads one state file; every fault is reported with the name of what is wrong.
class TStateReader {
public:
    explicit TStateReader(QString fileName) : fileName_(std::move(fileName)) {}

    [[noreturn]] void Fail(const QString& reason) const {
        throw EError(QStringLiteral("Invalid keyboard simulator state file \"%1\": %2")
                         .arg(fileName_, reason));
    }

    QJsonValue Field(const QJsonObject& object, const QString& name) const {
        const QJsonValue value = object.value(name);
        if (value.isUndefined())
            Fail(QStringLiteral("\"%1\" is missing").arg(name));
        return value;
    }

    int64_t Integer(const QJsonObject& object, const QString& name, int64_t max) const {
        const QJsonValue value = Field(object, name);
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number < 0 || number > static_cast<double>(max) ||
            number != static_cast<double>(static_cast<int64_t>(number)))
            Fail(QStringLiteral("\"%1\" must be a whole number from 0 to %2").arg(name).arg(max));
        return static_cast<int64_t>(number);
    }

    uint8_t Byte(const QJsonObject& object, const QString& name) const {
        return static_cast<uint8_t>(Integer(object, name, 255));
    }

    bool Boolean(const QJsonObject& object, const QString& name) const {
        const QJsonValue value = Field(object, name);
        if (!value.isBool())
            Fail(QStringLiteral("\"%1\" must be true or false").arg(name));
        return value.toBool();
    }

    QJsonObject Object(const QJsonObject& object, const QString& name) const {
        const QJsonValue value = Field(object, name);
        if (!value.isObject())
            Fail(QStringLiteral("\"%1\" must be an object").arg(name));
        return value.toObject();
    }

    TSimDeviceInfo Info(const QJsonObject& root, const QString& name) const {
        const QJsonObject json = Object(root, name);
        TSimDeviceInfo info;
        info.MajorVersion = Byte(json, QStringLiteral("MajorVersion"));
        info.MinorVersion = Byte(json, QStringLiteral("MinorVersion"));
        info.MemSize = static_cast<uint16_t>(Integer(json, QStringLiteral("MemSize"), 65535));
        info.Model = Byte(json, QStringLiteral("Model"));
        info.LayerCount = Byte(json, QStringLiteral("LayerCount"));
        info.Track1 = Boolean(json, QStringLiteral("Track1"));
        info.Track2 = Boolean(json, QStringLiteral("Track2"));
        info.Track3 = Boolean(json, QStringLiteral("Track3"));
        info.PosCount = Byte(json, QStringLiteral("PosCount"));
        if (json.contains(QLatin1String("KeyCount")))
            info.KeyCount = Byte(json, QStringLiteral("KeyCount"));
        return info;
    }

    QByteArray Memory(const QJsonObject& root, const QString& name) const {
        const QJsonValue value = Field(root, name);
        if (!value.isString())
            Fail(QStringLiteral("\"%1\" must be base64 text").arg(name));
        const auto decoded = QByteArray::fromBase64Encoding(
            value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            Fail(QStringLiteral("\"%1\" is not valid base64").arg(name));
        if (decoded.decoded.isEmpty() || decoded.decoded.size() > TSimState::MaxMemorySize)
            Fail(QStringLiteral("\"%1\" must hold 1 to %2 bytes")
                     .arg(name)
                     .arg(TSimState::MaxMemorySize));
        return decoded.decoded;
    }

    TSimState Read() const {
        QFile file(fileName_);
        if (!file.open(QIODevice::ReadOnly))
            throw EError(QStringLiteral("Cannot open keyboard simulator state file \"%1\": %2")
                             .arg(fileName_, file.errorString()));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError)
            Fail(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
        if (!document.isObject())
            Fail(QStringLiteral("not a state object"));
        const QJsonObject root = document.object();
        if (root.value(QLatin1String("Format")).toString() != FormatName)
            Fail(QStringLiteral("not a keyboard simulator state"));
        if (Integer(root, QStringLiteral("FormatVersion"), 65535) != FormatVersion)
            Fail(QStringLiteral("unsupported format version"));

        TSimState state;
        state.ProgramInfo = Info(root, QStringLiteral("ProgramInfo"));
        state.LoaderInfo = Info(root, QStringLiteral("LoaderInfo"));
        state.LayoutMemory = Memory(root, QStringLiteral("LayoutMemory"));
        state.ProgramMemory = Memory(root, QStringLiteral("ProgramMemory"));
        state.ShortedRows =
            static_cast<uint16_t>(Integer(root, QStringLiteral("ShortedRows"), 65535));
        state.ShortedColumns = Byte(root, QStringLiteral("ShortedColumns"));
        if (const std::optional<QString> fault = state.SizeFault())
            Fail(*fault);
        return state;
    }

private:
    QString fileName_;
};

} // namespace

QByteArray TSimDeviceInfo::ToAnswerData() const {
    QByteArray data;
    data.append(static_cast<char>(MajorVersion));
    data.append(static_cast<char>(MinorVersion));
    data.append(static_cast<char>(MemSize & 0xFF));
    data.append(static_cast<char>(MemSize >> 8));
    data.append(static_cast<char>(Model));
    data.append(static_cast<char>(LayerCount));
    data.append(static_cast<char>((Track1 ? 1 : 0) | (Track2 ? 2 : 0) | (Track3 ? 4 : 0)));
    data.append(static_cast<char>(PosCount));
    if (KeyCount)
        data.append(static_cast<char>(*KeyCount));
    return data;
}

TSimState TSimState::Default(const TSimModel& model) {
    TSimState state;
    state.ProgramInfo = {.MajorVersion = 3,
                         .MinorVersion = 0,
                         .MemSize = DefaultMemorySize,
                         .Model = model.Model,
                         .LayerCount = model.LayerCount,
                         .Track1 = model.Track1,
                         .Track2 = model.Track2,
                         .Track3 = model.Track3,
                         .PosCount = model.PosCount,
                         .KeyCount = std::nullopt};
    // The loader reports the key count, the program does not.
    state.LoaderInfo = state.ProgramInfo;
    state.LoaderInfo.MajorVersion = 2;
    state.LoaderInfo.MinorVersion = 6;
    state.LoaderInfo.KeyCount = model.KeyCount;
    state.LayoutMemory = QByteArray(DefaultMemorySize, '\0');
    // A first block that is not blank counts as a program.
    state.ProgramMemory = ProgramImage(3, 0, DefaultMemorySize);
    return state;
}

namespace {

const QByteArray ProgramBanner("Tastix simulated keyboard program ");

} // namespace

QByteArray TSimState::ProgramImage(uint8_t major, uint8_t minor, qsizetype size) {
    QByteArray image(size, '\0');
    const QByteArray banner =
        ProgramBanner + QByteArray::number(major) + '.' + QByteArray::number(minor);
    image.replace(0, std::min(banner.size(), size), banner.left(size));
    return image;
}

std::optional<std::pair<uint8_t, uint8_t>> TSimState::ProgramImageVersion(const QByteArray& image) {
    if (!image.startsWith(ProgramBanner))
        return std::nullopt;
    const QList<QByteArray> parts =
        image.mid(ProgramBanner.size(), 8).split('\0').first().split('.');
    bool majorOk = false;
    bool minorOk = false;
    const uint major = parts.size() == 2 ? parts[0].toUInt(&majorOk) : 0;
    const uint minor = parts.size() == 2 ? parts[1].toUInt(&minorOk) : 0;
    if (!majorOk || !minorOk || major > 255 || minor > 255)
        return std::nullopt;
    return std::pair{static_cast<uint8_t>(major), static_cast<uint8_t>(minor)};
}

std::optional<QString> TSimState::SizeFault() const {
    if (ProgramInfo.MemSize != LoaderInfo.MemSize)
        return QStringLiteral("the program reports %1 bytes of memory, the loader %2")
            .arg(MemoryBytes(ProgramInfo.MemSize))
            .arg(MemoryBytes(LoaderInfo.MemSize));
    const qsizetype size = MemoryBytes(ProgramInfo.MemSize);
    const auto check = [&](const QByteArray& memory, const char* name) -> std::optional<QString> {
        if (memory.size() == size)
            return std::nullopt;
        return QStringLiteral("the %1 memory holds %2 bytes, the keyboard reports %3")
            .arg(QLatin1String(name))
            .arg(memory.size())
            .arg(size);
    };
    if (const auto fault = check(LayoutMemory, "layout"))
        return fault;
    return check(ProgramMemory, "program");
}

void TSimStateFile::Save(const TSimState& state, const QString& fileName) {
    QJsonObject root;
    root[QLatin1String("Format")] = FormatName;
    root[QLatin1String("FormatVersion")] = FormatVersion;
    root[QLatin1String("ProgramInfo")] = InfoToJson(state.ProgramInfo);
    root[QLatin1String("LoaderInfo")] = InfoToJson(state.LoaderInfo);
    root[QLatin1String("LayoutMemory")] = QString::fromLatin1(state.LayoutMemory.toBase64());
    root[QLatin1String("ProgramMemory")] = QString::fromLatin1(state.ProgramMemory.toBase64());
    root[QLatin1String("ShortedRows")] = state.ShortedRows;
    root[QLatin1String("ShortedColumns")] = state.ShortedColumns;

    QString errorText;
    if (!WriteFileAtomically(fileName, QJsonDocument(root).toJson(), errorText))
        throw EError(QStringLiteral("Cannot write keyboard simulator state file \"%1\": %2")
                         .arg(fileName, errorText));
}

TSimState TSimStateFile::Load(const QString& fileName) {
    return TStateReader(fileName).Read();
}
