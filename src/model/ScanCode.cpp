#include "model/ScanCode.h"

#include "model/ScanCodes.h"
#include "support/Error.h"
#include "support/HexText.h"

void TScanCode::SetCode(const QByteArray& code) {
    if (code == code_)
        return;
    if (code.isEmpty())
        throw EError(QStringLiteral("Button code must have value"));
    if (auto* list = dynamic_cast<TScanCodes*>(Owner()))
        list->CheckLength(code);
    code_ = code;
}

QString TScanCode::GetPrefix() const {
    QString prefix;
    AppendPrefix(prefix);
    return prefix;
}

void TScanCode::AppendPrefix(QString& text) const {
    switch (codeType_) {
    case ctMake:
        text += u'+';
        return;
    case ctBreak:
        text += u'-';
        return;
    case ctRaw:
        return;
    }
    throw EError(QStringLiteral("Invalid CodeType value"));
}

void TScanCode::AppendText(QString& text) const {
    AppendPrefix(text);
    text += text_;
}

void TScanCode::SetRaw(const QByteArray& bytes) {
    // SetCode alone would let a new, still empty element stay empty.
    if (bytes.isEmpty())
        throw EError(QStringLiteral("Button code must have value"));
    SetCode(bytes);
    codeType_ = ctRaw;
    text_ = BytesToHex(bytes);
}

void TScanCode::Assign(const TScanCode& source) {
    text_ = source.text_;
    SetCode(source.code_);
    codeType_ = source.codeType_;
    scanCode_ = source.scanCode_;
    makeCode_ = source.makeCode_;
    breakCode_ = source.breakCode_;
}
