#pragma once

#include "codegen/SpringManager.h"

// The Spring Cloud generator: one service tree per table, under
// createcode/code/springcloud/<table code, first letter lower-cased>/.
class TSpringCloudManager : public TSpringManager {
public:
    TSpringCloudManager();
    bool CopyModelFolder(const QString& source, const QString& target) override;
    bool PrepareTableFiles() override;
};

// The one generator of the program run, made on the first call and freed at
// program end.
TSpringCloudManager* SpringCloudManager();
