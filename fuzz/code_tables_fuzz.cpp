// Reads arbitrary bytes as the code tables file, merges what reads the way the program does
// and looks every entry up again by its bytes, its scan code and its name.
#include "FuzzSupport.h"
#include "keyboards/XmlCodeTables.h"
#include "model/CodeTable.h"
#include "support/Error.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TScratchFile file(QStringLiteral("Keydefs.xml"));
    const QString& path = file.Write(data, size);
    TXmlCodeTables reader(QuietLog());
    TCodeTables tables;
    try {
        reader.LoadFromFile(path, tables);
    } catch (const EError&) {
        return 0;
    }
    TCodeTable merged;
    merged.Merge(tables);
    const TScanCodes& codes = merged.Codes();
    for (int i = 0; i < codes.Count(); ++i) {
        const TScanCode& entry = *codes.Items(i);
        const TScanCode* byCode = merged.FindByCode(entry.Code());
        Check(byCode && byCode->Code() == entry.Code());
        const TScanCode* byScanCode = merged.FindByScanCode(entry.ScanCode(), entry.CodeType());
        Check(byScanCode && byScanCode->ScanCode() == entry.ScanCode());
        Check(merged.FindByName(entry.Text(), entry.CodeType()).CodeType() == entry.CodeType());
        Check(static_cast<int>(entry.Code().size()) <= merged.MaxCodeLength());
    }
    return 0;
}
