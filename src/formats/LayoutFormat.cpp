/*
 * Implements the parts of a layout format that do not depend on its bytes, and the registry that
 * owns formats. Text and file calls all end in the virtual SaveToStream and LoadFromStream, with a
 * memory buffer or a file as the device. Format and registry point at each other, so both links
 * change together through SetRegistry, Attach and Detach.
 */
#include "formats/LayoutFormat.h"

#include "model/KBLayout.h"
#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "support/ParserError.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <algorithm>

TKBLayoutFormat::TKBLayoutFormat(TKBLayoutFormats* registry) {
    SetRegistry(registry);
}

TKBLayoutFormat::~TKBLayoutFormat() {
    if (registry_)
        registry_->Detach(this);
}

void TKBLayoutFormat::SetRegistry(TKBLayoutFormats* registry) {
    // Detaching first keeps a format from having two owners. Passing the current registry again
    // moves the format to the end, which can change what FormatForVersion picks.
    if (registry_)
        registry_->Detach(this);
    registry_ = registry;
    if (registry_)
        registry_->Attach(this);
}

bool TKBLayoutFormat::IsVersionSupported(quint16 version) const {
    return GetMinVersion() <= version && version <= GetMaxVersion();
}

// The result is whatever bytes SaveToStream writes, so for a binary format it is not readable
// text.
QByteArray TKBLayoutFormat::SaveToText(TKBLayout& layout) {
    TLogFile::Instance().Debug(QStringLiteral("TKBLayoutFormat.SaveToText.0"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(layout, buffer);
    TLogFile::Instance().Debug(QStringLiteral("TKBLayoutFormat.SaveToText.1"));
    return buffer.data();
}

void TKBLayoutFormat::LoadFromText(TKBLayout& layout, const QByteArray& text) {
    if (text.isEmpty())
        throw EParserError(QStringLiteral("Invalid file format"));
    QByteArray data = text;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(layout, buffer);
}

void TKBLayoutFormat::SaveToFile(TKBLayout& layout, const QString& fileName) {
    // The whole image is built first, so a failing format never touches the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(layout, buffer);
    WriteFileAtomically(fileName, buffer.data());
    layout.MarkSaved(fileName);
}

void TKBLayoutFormat::LoadFromFile(TKBLayout& layout, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    LoadFromStream(layout, file);
    // Reached only when loading did not throw, so a failed load leaves the recorded file name
    // alone.
    layout.MarkSaved(fileName);
}

const TKeyboards& TKBLayoutFormat::Keyboards() const {
    if (!registry_ || !registry_->Keyboards())
        throw EError(QStringLiteral("Keyboard descriptions are not loaded"));
    return *registry_->Keyboards();
}

// Formats go last to first. The loop ends because every delete shortens the list; clearing the
// vector instead would let Detach change it in the middle of its own cleanup.
TKBLayoutFormats::~TKBLayoutFormats() {
    // Each format's destructor detaches it from this list.
    while (!formats_.empty())
        delete formats_.back().get();
}

TKBLayoutFormat* TKBLayoutFormats::Items(int index) const {
    return formats_.at(static_cast<size_t>(index)).get();
}

QString TKBLayoutFormats::GetFilters() const {
    QStringList filters;
    for (const auto& format : formats_)
        filters << format->GetFilter();
    return filters.join(QLatin1Char('|'));
}

// When version ranges overlap, the earlier member wins, so the order of registration matters.
TKBLayoutFormat& TKBLayoutFormats::FormatForVersion(quint16 version) const {
    if (formats_.empty())
        throw EError(QStringLiteral("Binary format list is empty"));
    for (const auto& format : formats_) {
        if (format->IsVersionSupported(version))
            return *format;
    }
    return *formats_.back();
}

// Takes ownership, so the format must have been created with new.
void TKBLayoutFormats::Attach(TKBLayoutFormat* format) {
    formats_.emplace_back(format);
}

void TKBLayoutFormats::Detach(TKBLayoutFormat* format) {
    const auto it = std::find_if(formats_.begin(), formats_.end(),
                                 [format](const auto& f) { return f.get() == format; });
    // Releasing before erasing keeps the format alive: its destructor may be the caller, and
    // erasing an owning pointer would delete it a second time.
    if (it != formats_.end()) {
        (void)it->release();
        formats_.erase(it);
    }
}
