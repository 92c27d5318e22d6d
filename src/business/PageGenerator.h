#pragma once

#include "business/PageDocument.h"
#include "service/Workspace.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <vector>

class TFormHttp;

// One item of the menu page: a module ("1") or a function ("2") with the id of
// its page. Kept as a record so that a name holding "," stays whole.
struct MenuEntry {
    int kind = 1;
    QString name;
    int pageId = 0;
    // The library id of a module item's module: the run finds the item it
    // wrote for it again whatever the user renamed it to.
    int itemId = 0;
};

// The state and the widget-free work of a page generation run: the settings
// of the run and of the chosen style model, the open documents (the project's
// page tree and new-page list, the page being built, the menu page), the
// component writers, the content builders, the page options and the page
// registration. The page generator window derives from it.
class PageGenerator {
public:
    using Json = nlohmann::ordered_json;

    PageGenerator(Workspace& workspace, TFormHttp& http);
    virtual ~PageGenerator() = default;
    PageGenerator(const PageGenerator&) = delete;
    PageGenerator& operator=(const PageGenerator&) = delete;

    Workspace& workspace() const { return m_ws; }
    TFormHttp& formHttp() const { return m_http; }

    // Folders and files of the run.
    QString gCodePath;
    QString gModelPath;
    QString gModelPublic;
    QString gPreviewPath;
    QString gTargetPath;
    QString gMainXml;
    QString gProcessXml;
    QString gMenuXml;
    QString gXmlFile;
    QString gXmlFileNoFix;

    // Progress and ids of the page being generated.
    int gPageNum = 0;
    int gPageNumCreate = 0;
    int gCurrentApplicationId = 0;
    int gNewId_add = 0;
    int gNewId_info = 0;
    std::vector<MenuEntry> strListMenu;
    QStringList strListCreateXml;
    QStringList strListPreview;

    // Options of the run.
    QString gPageModel;
    QString gShowButtonIcon;
    QString gListData;
    bool gShowFilter = true;
    bool gShowFilterLable = true;
    bool gShowPathNav = true;
    QString gOpenEdit;
    QString gOpenInfo;
    QString gPosEdit;
    QString gPosInfo;
    QString gAlignEdit;
    QString gAlignInfo;

    // Settings of the chosen style model.
    QString gTableNumber;
    QString gBusinessLable;
    QString gDataGrid;
    QString gListParent;
    QString gEditParent;
    QString gInfoParent;
    QString gFilterParent;
    QString gFilterAlign;
    QString gFilterDelete;
    QString gPathNav;
    QString gEditDialog;
    QString gInfoDialog;
    QString gEditDialogDelete;
    QString gInfoDialogDelete;
    int gEditFormColCount = 0;
    int gInfoFormColCount = 0;

    // The work copies of main.xml and process.xml, the page being built and
    // the menu page. XMLDocumentPage points at the page being built: the
    // separate edit and detail pages point it at a document of their own
    // while they are built.
    pugi::xml_document XMLDocument;
    pugi::xml_document XMLDocumentProcess;
    PageDocument pageDocument;
    PageDocument* XMLDocumentPage = &pageDocument;
    PageDocument XMLDocumentMenu;

    // Naming on the page being built.
    QString getNewComponentName(int pageId, const QString& sType);
    QString componentTypeToName(const QString& sType) const;

    // Component writers: each appends one component with every property of
    // its type to the page being built. Integers come as left, top, width,
    // height.
    void add_FormGroup(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth);
    void add_Label(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
        const QString& gridWidth);
    void add_Iconfont(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, const QString& sBullet, int iLeft, int iTop, int iWidth, int iHeight,
        const QString& sAction, const QString& sMargin);
    void add_PathNavigation(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
        const QString& gridWidth);
    void add_Paging(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth);
    void add_Edit(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
        const QString& gridWidth);
    void add_Memo(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
        const QString& gridWidth);
    // Its items come from the value source `sDictionarycode` of the
    // application gCurrentApplicationId, after "-" + sLabel + "-" when given.
    void add_ComboBox(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, const QString& sDictionarycode, const QString& sLabel, int iLeft, int iTop,
        int iWidth, int iHeight, const QString& gridWidth);
    void add_Button(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, const QString& sText, const QString& sButtonColor, int iLeft, int iTop,
        int iWidth, int iHeight, const QString& gridWidth, const QString& sBullet);
    void add_Panel(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth,
        const QString& isRow, const QString& sLableAlign, const QString& sPanelWidth,
        const QString& sMarginLeft, const QString& sMinHeight);
    void add_ExtPanel(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth,
        const QString& sBackcolorType, const QString& sSplitline);
    void add_TreeView(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth);
    void add_Table(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, int iRowCount, int iColCount,
        const QString& gridWidth);
    void add_ColContainer(const QString& name, const QString& pareantName, const QString& sStyle,
        const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth);

    // Content builders: put the fields of a field list reply onto the page.
    // pName is the full name of the component that receives the content.
    void add_DataTableData(const Json& JsonField, int pageId, const QString& pName);
    void add_EditDialog(const Json& JsonField, int pageId, const QString& pName, int ColNumber);
    void add_InfoDialog(const Json& JsonField, int pageId, const QString& pName, int ColNumber);
    void add_Filter(const Json& JsonField, int pageId, const QString& pName);
    void add_Filter_Left(const Json& JsonField, int pageId, const QString& pName);
    void add_Filter_Right(const Json& JsonField, int pageId, const QString& pName);
    void add_Filter_Label(const Json& JsonField, int pageId, const QString& pName, const QString& sAlign);
    void add_TableData(const Json& JsonField, int pageId, const QString& pName);
    void add_ExtPanelModel(const Json& JsonField, int pageId, const QString& pName);
    void add_GridModel(const Json& JsonField, int pageId, const QString& pName);
    void add_Tree(const Json& JsonField, int pageId, const QString& pName);

    // Page options, applied after the content builders.
    void add_PathNavValue(const QString& sParentText, const QString& sText, int pageId);
    void option_ShowButtonIcon();
    void option_ShowPathNav();
    void option_EditModelRightPop(int pageId);
    void option_InfoModelRightPop(int pageId);
    void option_EditModelNewPage();
    void option_InfoModelNewPage();
    void deleteElement(const QString& deleteStr);
    void deleteFilter();
    void option_ListData(int pageId);
    QString getAlignEdit(const QString& sDefault) const;
    QString getAlignInfo(const QString& sDefault) const;

    // Filter blocks. `str` is a filter field description: name "," source.
    void addFilterField(int pageId, const QString& sPareantName, const QString& gridWidth, const QString& str,
        const QString& sAlignment);
    void addFilterField(int pageId, const QString& sPareantName, const QString& gridWidth,
        const QString& fieldName, const QString& source, const QString& sAlignment);
    void addFilterField_label(int pageId, const QString& sPareantName, const QString& str);
    void addFilterField_label(
        int pageId, const QString& sPareantName, const QString& fieldName, const QString& source);
    void addFilter_btn(
        int pageId, const QString& sPareantName, const QString& gridWidth, const QString& sAlignment);
    void addFilter_blank(
        int pageId, const QString& sPareantName, const QString& gridWidth, const QString& sAlignment);

    // Registration in the page designer's project. getNewPageId answers an id
    // n such that n, n + 1 and n + 2 are all free in main.xml (the separate
    // pages take n + 1 and n + 2); nullopt, with the reason, when main.xml is
    // not loaded or holds an id that is no integer.
    std::optional<int> getNewPageId(QString* error = nullptr);
    // Files the page in main.xml and process.xml (work copies); false, with
    // the reason, when a work copy cannot be written or read back.
    bool writeToMain(const QString& pageName, int id, int pareantId, QString* error = nullptr);
    // Writes `targetPage` from the template `sourcePage`, every sSourceSuffix
    // + "_" turned into sTargetSurp + "_", lines ended by CR LF; false, naming
    // the file, when one cannot be read or written.
    bool CopyPageFile(const QString& sourcePage, const QString& targetPage, const QString& sSourceSuffix,
        const QString& sTargetSurp, QString* error = nullptr);
    // The current function (gJsonField) has a field with "isfilter" "Y".
    bool isHasFilter() const;

private:
    struct Field {
        QString name; // decoded
        QString source; // the value source, trimmed
        bool filter = false;
    };
    static std::vector<Field> fieldsOf(const Json& JsonField);
    void addForm(bool edit, const Json& JsonField, int pageId, const QString& pName, int ColNumber);
    std::vector<Field> usedFilterFields(const Json& JsonField) const;
    void addPanelBlock(const Json& JsonField, int pageId, const QString& blockParent, bool withForm);

    Workspace& m_ws;
    TFormHttp& m_http;
    bool m_seeded = false;
};
