#pragma once

#include "testservice/Store.h"

// The small demo data the test service starts with: users for every login
// answer, a demo project with a parent project and a second project to switch
// to, each with a few databases, interfaces, dictionaries, error codes,
// prompts, requirement and note folders.
namespace testservice::demo {

inline const QString kUser = QStringLiteral("demo");
inline const QString kPassword = QStringLiteral("demo123");
inline const QString kTrialUser = QStringLiteral("mopelru");
inline const QString kProjectCode = QStringLiteral("pm100000000000000001");
inline const QString kProjectName = QStringLiteral("演示项目");
inline const QString kShopCode = QStringLiteral("pm100000000000000002");
inline const QString kShopName = QStringLiteral("网上商城");
inline const QString kBaseCode = QStringLiteral("pm100000000000000003");
inline const QString kBaseName = QStringLiteral("基础平台");

void seed(Store& store);

} // namespace testservice::demo
