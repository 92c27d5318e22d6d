#pragma once

#include "codegen/SpringManager.h"

// The Spring Boot generator: one project tree shared by all tables under
// createcode/code/springboot/. The template files named after "base" get each
// table's name; the others are shared and hold the last table's texts.
class TSpringBootManager : public TSpringManager {
public:
    TSpringBootManager();
    bool CopyModelFolder(const QString& source, const QString& target) override;
    // Only the files copied for the current table are renamed and filled:
    // earlier tables' files keep their names (a code such as "database" holds
    // "base") and are not read again.
    bool PrepareTableFiles() override;
};

// The one generator of the program run, made on the first call and freed at
// program end.
TSpringBootManager* SpringBootManager();
