#pragma once

#include "model/MComponent.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum TCodeType : quint8 {
    ctMake = 0,  // the key's press bytes
    ctBreak = 1, // the key's release bytes
    ctRaw = 2,   // bytes that no code table names
};

// One element of a scan-code sequence: the press or release of a named key, or raw bytes.
class TScanCode : public TMComponent {
public:
    explicit TScanCode(TMComponent* owner = nullptr) : TMComponent(owner) {}

    // Key name from the code table, or the raw bytes as hexadecimal digits ("E012").
    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }

    // The bytes sent. Never empty once set; the owning list checks its length limit.
    const QByteArray& Code() const { return code_; }
    void SetCode(const QByteArray& code);

    // Identity of the key (E0 first for extended keys); pairs presses with releases.
    const QByteArray& ScanCode() const { return scanCode_; }
    void SetScanCode(const QByteArray& scanCode) { scanCode_ = scanCode; }
    const QByteArray& MakeCode() const { return makeCode_; }
    void SetMakeCode(const QByteArray& makeCode) { makeCode_ = makeCode; }
    const QByteArray& BreakCode() const { return breakCode_; }
    void SetBreakCode(const QByteArray& breakCode) { breakCode_ = breakCode; }
    TCodeType CodeType() const { return codeType_; }
    void SetCodeType(TCodeType codeType) { codeType_ = codeType; }

    // "+" for a press, "-" for a release, nothing for raw bytes.
    QString GetPrefix() const;
    QString GetText() const { return GetPrefix() + text_; }
    // Appends what GetText gives, without building it.
    void AppendText(QString& text) const;

    // Turns this element into raw bytes.
    void SetRaw(const QByteArray& bytes);
    void Assign(const TScanCode& source);

private:
    void AppendPrefix(QString& text) const;

    QString text_;
    QByteArray code_;
    QByteArray scanCode_;
    QByteArray makeCode_;
    QByteArray breakCode_;
    TCodeType codeType_ = ctMake;
};
