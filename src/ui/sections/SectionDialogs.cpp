#include "ui/sections/SectionDialogs.h"

#include "ui/editors/EditorDialogs.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"

TSectionDialogs::TSectionDialogs(const TEditorDialogs& editors, const TEditorServices& services,
                                 QWidget* parent)
    : msr_(new TfmMSR(editors.Codes(), editors.Notes(), services, parent)),
      keyLock_(new TfmKeyLock(editors.Codes(), editors.Notes(), services, parent)),
      iButtonKey_(new TfmIButtonKey(editors.Codes(), editors.Notes(), services, parent)),
      iButton_(new TfmIButton(editors.Codes(), editors.Notes(), *iButtonKey_, services, parent)),
      scrollWheel_(new TfmScrollWheel(editors.Codes(), editors.Notes(), services, parent)) {}
