#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;
class TKBLayout;
class TKBLayoutFormats;
class TKeyboards;

// One way of turning a layout into bytes and back. A format belongs to at most one registry,
// which owns it; it keeps no state between calls.
class TKBLayoutFormat {
public:
    explicit TKBLayoutFormat(TKBLayoutFormats* registry = nullptr);
    virtual ~TKBLayoutFormat();

    TKBLayoutFormat(const TKBLayoutFormat&) = delete;
    TKBLayoutFormat& operator=(const TKBLayoutFormat&) = delete;

    TKBLayoutFormats* Registry() const { return registry_; }
    // Moves the format to the end of another registry (or out of any).
    void SetRegistry(TKBLayoutFormats* registry);

    // File dialog filter: description, "|", wildcard.
    virtual QString GetFilter() const { return {}; }
    virtual quint16 GetMinVersion() const = 0;
    virtual quint16 GetMaxVersion() const = 0;
    virtual void SaveToStream(TKBLayout& layout, QIODevice& stream) = 0;
    virtual void LoadFromStream(TKBLayout& layout, QIODevice& stream) = 0;
    // Both record the file name in the layout and clear its modified marks, only on success.
    virtual void SaveToFile(TKBLayout& layout, const QString& fileName);
    virtual void LoadFromFile(TKBLayout& layout, const QString& fileName);

    bool IsVersionSupported(quint16 version) const;
    QByteArray SaveToText(TKBLayout& layout);
    void LoadFromText(TKBLayout& layout, const QByteArray& text);

    // The keyboard models through which a file's model identifier is looked up.
    const TKeyboards& Keyboards() const;

private:
    TKBLayoutFormats* registry_ = nullptr;
};

// An ordered registry that owns its formats.
class TKBLayoutFormats {
public:
    explicit TKBLayoutFormats(const TKeyboards* keyboards = nullptr) : keyboards_(keyboards) {}
    ~TKBLayoutFormats();

    TKBLayoutFormats(const TKBLayoutFormats&) = delete;
    TKBLayoutFormats& operator=(const TKBLayoutFormats&) = delete;

    int Count() const { return static_cast<int>(formats_.size()); }
    TKBLayoutFormat* Items(int index) const;
    // Every member's filter, joined by "|".
    QString GetFilters() const;
    // The first member serving the program version, else the last member.
    TKBLayoutFormat& FormatForVersion(quint16 version) const;

    const TKeyboards* Keyboards() const { return keyboards_; }
    void SetKeyboards(const TKeyboards* keyboards) { keyboards_ = keyboards; }

private:
    friend class TKBLayoutFormat;
    void Attach(TKBLayoutFormat* format);
    void Detach(TKBLayoutFormat* format);

    const TKeyboards* keyboards_;
    std::vector<std::unique_ptr<TKBLayoutFormat>> formats_;
};
