#pragma once

#include <QByteArray>
#include <QSharedData>
#include <QString>
#include <QtGlobal>

enum TCodeType : quint8 {
    ctMake = 0,  // the key's press bytes
    ctBreak = 1, // the key's release bytes
    ctRaw = 2,   // bytes that no code table names
};

struct TScanCodeData : QSharedData {
    QString text;
    QByteArray code;
    QByteArray scanCode;
    QByteArray makeCode;
    QByteArray breakCode;
    TCodeType codeType = ctMake;
};

// One element of a scan-code sequence: the press or release of a named key, or raw bytes.
// A value: copies share their data until one changes, so a sequence of a hundred thousand
// copies of a few table entries costs a pointer per element.
class TScanCode {
public:
    TScanCode() : d_(new TScanCodeData) {}

    // Key name from the code table, or the raw bytes as hexadecimal digits ("E012").
    const QString& Text() const { return d_->text; }
    void SetText(const QString& text) { d_->text = text; }

    // The bytes sent. Never empty once set; the owning list checks its length limit.
    const QByteArray& Code() const { return d_->code; }
    void SetCode(const QByteArray& code);

    // Identity of the key (E0 first for extended keys); pairs presses with releases.
    const QByteArray& ScanCode() const { return d_->scanCode; }
    void SetScanCode(const QByteArray& scanCode) { d_->scanCode = scanCode; }
    const QByteArray& MakeCode() const { return d_->makeCode; }
    void SetMakeCode(const QByteArray& makeCode) { d_->makeCode = makeCode; }
    const QByteArray& BreakCode() const { return d_->breakCode; }
    void SetBreakCode(const QByteArray& breakCode) { d_->breakCode = breakCode; }
    TCodeType CodeType() const { return d_->codeType; }
    void SetCodeType(TCodeType codeType) { d_->codeType = codeType; }

    // "+" for a press, "-" for a release, nothing for raw bytes.
    QString GetPrefix() const;
    QString GetText() const { return GetPrefix() + Text(); }
    // Appends what GetText gives, without building it.
    void AppendText(QString& text) const;

    // Turns this element into raw bytes.
    void SetRaw(const QByteArray& bytes);

    // True when both share one data block: copies of one table entry.
    bool SharesDataWith(const TScanCode& other) const { return d_ == other.d_; }

private:
    void AppendPrefix(QString& text) const;

    QSharedDataPointer<TScanCodeData> d_;
};
