/*
 * Sets up a factory for each section dialog, which builds it with the shared codes and notes
 * editors. The factories copy the services but hold only a reference to the editors, so those must
 * still exist when a dialog is first asked for.
 */
#include "ui/sections/SectionDialogs.h"

#include "ui/editors/EditorDialogs.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"

TSectionDialogs::TSectionDialogs(const TEditorDialogs& editors, const TEditorServices& services,
                                 QWidget* parent)
    : msr_([&editors, services, parent] {
          return new TfmMSR(editors.Codes(), editors.Notes(), services, parent);
      }),
      keyLock_([&editors, services, parent] {
          return new TfmKeyLock(editors.Codes(), editors.Notes(), services, parent);
      }),
      iButtonKey_([&editors, services, parent] {
          return new TfmIButtonKey(editors.Codes(), editors.Notes(), services, parent);
      }),
      iButton_([this, &editors, services, parent] {
          // Dereferencing iButtonKey_ makes the key dialog now if nobody has used it yet, so this
          // dialog and IButtonKey() share one instance.
          return new TfmIButton(editors.Codes(), editors.Notes(), *iButtonKey_, services, parent);
      }),
      scrollWheel_([&editors, services, parent] {
          return new TfmScrollWheel(editors.Codes(), editors.Notes(), services, parent);
      }) {}
