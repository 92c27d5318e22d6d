#include "testservice/StoreArea.h"

namespace testservice {

// One line per area; each area's handler and seed live in its own file.
StoreArea viewArea();
StoreArea designArea();
StoreArea dictionaryArea();
StoreArea interfaceArea();
StoreArea fieldBatchArea();
StoreArea businessArea();
StoreArea documentsArea();
StoreArea richPagesArea();
StoreArea createCodeArea();
StoreArea importArea();
StoreArea gridRowArea();
StoreArea rightsArea();

const std::vector<StoreArea>& storeAreas()
{
    static const std::vector<StoreArea> areas {
        rightsArea(), // before every area that writes
        viewArea(),
        designArea(),
        dictionaryArea(),
        interfaceArea(),
        fieldBatchArea(),
        businessArea(),
        documentsArea(),
        richPagesArea(),
        createCodeArea(),
        importArea(),
        gridRowArea(),
    };
    return areas;
}

} // namespace testservice
