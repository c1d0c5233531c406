/*
 * Changes one scan-code element and renders its sign and name. Setters write through d_, whose
 * non-const access first gives this element its own block if the data is shared, so other copies
 * keep their values.
 */
#include "model/ScanCode.h"

#include "support/Error.h"
#include "support/HexText.h"

#include <utility>

void TScanCode::SetCode(const QByteArray& code) {
    if (code == std::as_const(d_)->code) // reading through d_ would copy shared data
        return;
    if (code.isEmpty())
        throw EError(QStringLiteral("Button code must have value"));
    d_->code = code;
}

QString TScanCode::GetPrefix() const {
    QString prefix;
    AppendPrefix(prefix);
    return prefix;
}

void TScanCode::AppendPrefix(QString& text) const {
    switch (d_->codeType) {
    case ctMake:
        text += u'+';
        return;
    case ctBreak:
        text += u'-';
        return;
    case ctRaw:
        return;
    }
    // Reached only by a value outside the enumeration, since its three enumerators return above.
    throw EError(QStringLiteral("Invalid CodeType value"));
}

void TScanCode::AppendText(QString& text) const {
    AppendPrefix(text);
    text += d_->text;
}

void TScanCode::SetRaw(const QByteArray& bytes) {
    // SetCode alone would let a new, still empty element stay empty.
    if (bytes.isEmpty())
        throw EError(QStringLiteral("Button code must have value"));
    SetCode(bytes);
    d_->codeType = ctRaw;
    d_->text = BytesToHex(bytes);
}
