#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>

// A parsed server reply held by shared reference; null means "none". Shared so
// that a dialog that patches a cached reply patches the one every window sees.
using JsonRef = std::shared_ptr<nlohmann::ordered_json>;

// The workspace state that every window shares: addresses, login, the open
// project, paths, cached replies, new-item ids, page flags and the diagram's
// gesture state. Plain data; the main window derives from it and the service
// client works on it.
struct Workspace {
    // Servers and addresses.
    QString gUcenterIP;
    QString gUcenterPort;
    QString gQzmanageIP;
    QString gQzmanagePort;
    QString gQzUcenterServer;
    QString gQzmanageServer;
    QString gTarnwickServer;
    QString gTarnwickImportServer;
    QString gIp;
    QString gLocalPostip;
    int gPostipindex = 0;

    // Login, user and rights.
    QString gVersion = QStringLiteral("5.3.6");
    QString gLogin = QStringLiteral("1");
    QString gUserId;
    QString gUserName;
    QString gToken;
    QString gAppTerminal;
    QString gFuncs;
    QString gCreatePage;
    QString gQzBussiness;
    QString gNotesPublic;
    QString gAuthor;

    // Open project.
    bool gProjectOpened = false;
    QString gProjectId;
    QString gProjectName;
    QString gSvn;
    QString gGit;

    // Paths, names and settings.
    QString gSystemPath;
    QString gConfigIni;
    QString gTempPath;
    QString gSystemName = QStringLiteral("tarnwick");
    int gLastTabIndex = 0;
    QString gAllFieldTypes = QStringLiteral(
        " varchar, int, bigint, decimal, float, date, datetime, time, text, geometr, point, linestring, "
        "polygon, multipoint, multilinestring, multipolygon, geometrycollection");
    int pageFormSize = 6000;
    bool gShowCheck = false;
    bool autoChangeParamTabindex = true;
    bool bShrinked = false;
    bool bLoadFormFieldValue = false;

    // Cached replies: project and parent projects.
    JsonRef gJsonProjectList;
    JsonRef gJsonProjectParent;

    // Database design.
    JsonRef gJsonDb;
    JsonRef gJsonFields;
    JsonRef gJsonView;
    JsonRef gDbTestData;
    JsonRef gInterfaceTestData;
    JsonRef gJsonDbImport;
    JsonRef gJsonTableImport;
    JsonRef gJsonFieldsImport;
    JsonRef gJsonTestFromTable;
    JsonRef gJsonTestFromDataDictionary;

    // Dictionaries, error codes and prompts.
    JsonRef gJsonDataDictionary;
    JsonRef gJsonDataDictionaryOther;
    JsonRef gJsonDataDictionaryCopy;
    JsonRef gJsonDataDictionaryCopyOther;
    JsonRef gJsonDataDictionaryValue;
    JsonRef gJsonDataDictionaryValueByCode;
    JsonRef gJsonDataDictionaryValueOther;
    JsonRef gJsonDataDictionaryValueImport;
    JsonRef gJsonDataDictionaryValueOtherImport;
    JsonRef gJsonErrorCode;
    JsonRef gJsonPrompt;

    // Requirements and notes.
    JsonRef gJsonRequirementFolder;
    JsonRef gJsonRequirement;
    JsonRef gJsonRequirementHistory;
    JsonRef gJsonRequirementFolderImport;
    JsonRef gJsonRequirementImport;
    JsonRef gJsonNotesFolder;
    JsonRef gJsonNotesFolderPublic;
    JsonRef gJsonNotesFolderPrivate;
    JsonRef gJsonNotes;
    JsonRef gJsonNotesHistory;

    // Interfaces.
    JsonRef gJsonInterfacesFolder;
    JsonRef gJsonInterfacesFolderCreateCode;
    JsonRef gJsonInterfacesFolderImport;
    JsonRef gJsonInterfaces;
    JsonRef gJsonInterfacesImport;
    JsonRef gJsonInterfacesDebug;
    JsonRef gJsonInterfacesDetail;
    JsonRef gJsonInterfacesDetailAll;
    JsonRef gJsonInterfacesDetailAllImport;

    // Business library.
    JsonRef gJsonClass;
    JsonRef gJsonFunction;
    JsonRef gJsonBusinessDirction;
    JsonRef gJsonBusinessDirctionList;
    JsonRef gJsonField;
    QString gFunctionType;

    // Ids of the items created or moved last.
    int newDatabaseId = 0;
    int newTableId = 0;
    int newDictionaryId = 0;
    int newRequirementFolderId = 0;
    int newRequirementId = 0;
    int newNotesFolderId = 0;
    int newNotesId = 0;
    int newFolderId = 0;
    int newInterfaceId = 0;
    int newSelId = 0;
    int newOrderNumber = 0;

    // Page load flags.
    bool hasLoadRequirement = false;
    bool hasLoadDb = false;
    bool hasLoadInterface = false;
    bool hasLoadDictionary = false;
    bool hasLoadErrorCode = false;
    bool hasLoadPrompt = false;
    bool hasLoadNotes = false;
    bool hasLoadView = false;
    bool hasLoadInterfacesDebugGrid = false;

    // Tree show settings: "code", "name", "codename" or "namecode".
    QString gTreeDbShowSign = QStringLiteral("codename");
    QString gTreeInterfacesShowSign = QStringLiteral("codename");
    QString gTreeDictionaryShowSign = QStringLiteral("codename");
    QString gTreeRequirementShowSign;

    // Current selection and pages.
    QString current_InterfacePath;
    QString current_Interfacecode;
    QString current_sel;
    QString currentGridDataDictionary;
    QString gCurrentRequirementFileName;
    QString gCurrentNotesFileName;
    QString dropType;

    // Temporary storage credentials.
    QString gExpiration;
    QString gAccessKeyId;
    QString gAccessKeySecret;
    QString gSecurityToken;
    QDateTime gTokenLocalTime;
    QString gPassStr;
    QString gLastModifieTime;
    QString gLocalMilliSencond;

    // Relation diagram state (the widgets themselves live in the main window).
    int databaseid_view = 0;
    bool mouseDownState = false;
    bool EscDownState = false;
    bool startDragMove = false;
    bool startDragResize = false;
    bool startDragMultiSelect = false;
    bool startDragMultiSelectMove = false;
    int xStartMove = 0;
    int yStartMove = 0;
    int xStartResize = 0;
    int yStartResize = 0;
    int xStartMultiSelect = 0;
    int yStartMultiSelect = 0;
    int xStartMultiSelectMove = 0;
    int yStartMultiSelectMove = 0;
    int startDragMoveOldLeft = 0;
    int startDragMoveOldTop = 0;
    int multiSelectMoveStartTop = 0;
    int multiSelectMoveStartLeft = 0;
    int multiSelectMoveMinTop = 0;
    int multiSelectMoveMinLeft = 0;
    QStringList strListSelectName;
    QStringList strListMultiSelectNameTop;
    QStringList strListMultiSelectNameLeft;
};
