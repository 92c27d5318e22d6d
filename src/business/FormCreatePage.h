#pragma once

#include "business/ModelCatalog.h"
#include "business/PageGenerator.h"

#include <QDialog>
#include <QList>
#include <QPixmap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The page generator: the user picks business functions from the library, a
// page type and a style model, the options and a target project, and the
// run writes the pages into that page-designer project.
class TFormCreatePage : public QDialog, public PageGenerator {
    Q_OBJECT
public:
    // On the main window's workspace and the program's service client.
    explicit TFormCreatePage(QWidget* parent = nullptr);
    TFormCreatePage(Workspace& workspace, TFormHttp& http, QWidget* parent = nullptr);
    ~TFormCreatePage() override;

    // Tab "内容".
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetFields = nullptr;
    QLineEdit* EditKeyword = nullptr;
    QPushButton* Button3 = nullptr;
    QRadioButton* RadioButtonOne = nullptr;
    QRadioButton* RadioButtonMore = nullptr;
    QTreeWidget* TreeViewLeft = nullptr;
    QPushButton* ButtonRight = nullptr;
    QPushButton* ButtonLeft = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    QTreeWidget* treeview = nullptr;
    QTreeWidget* ListView = nullptr;
    QTreeWidget* ListViewId = nullptr;

    // Tab "选项".
    QWidget* TabSheet3 = nullptr;
    QComboBox* ComboBoxPageModel = nullptr;
    QComboBox* ComboBoxShowButtonIcon = nullptr;
    QComboBox* ComboBoxListData = nullptr;
    QCheckBox* CheckBoxShowPathNav = nullptr;
    QCheckBox* CheckBoxShowFilter = nullptr;
    QCheckBox* CheckBoxShowFilterLable = nullptr;
    QCheckBox* CheckBoxCustom = nullptr;
    QList<QLabel*> customLabels;
    QComboBox* ComboBoxOpenEdit = nullptr;
    QComboBox* ComboBoxColNumEdit = nullptr;
    QComboBox* ComboBoxPosEdit = nullptr;
    QComboBox* ComboBoxAlignEdit = nullptr;
    QComboBox* ComboBoxOpenInfo = nullptr;
    QComboBox* ComboBoxColNumInfo = nullptr;
    QComboBox* ComboBoxPosInfo = nullptr;
    QComboBox* ComboBoxAlignInfo = nullptr;
    QListWidget* ListViewStyle = nullptr;
    // The pictures of the catalogue's models, by position.
    QList<QPixmap> ImageList;

    // Tab "高级设置".
    QWidget* TabSheet1 = nullptr;
    QLineEdit* EditTarget = nullptr;
    QPushButton* ButtonSaveSetup = nullptr;

    // Bottom bar.
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonApplcation = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QCheckBox* CheckBoxCreateInterface = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QMenu* PopupMenu = nullptr;

    ModelCatalog XMLDocumentModels;

    // Window.
    void FormCreate();
    void FormShow();
    void loadTree();
    void Button3Click();
    void ButtonRightClick();
    void ButtonLeftClick();
    void Button1Click();
    void Button2Click();
    void RadioButtonOneClick();
    void RadioButtonMoreClick();
    void ComboBoxPageModelClick();
    void CheckBoxCustomClick();
    void ButtonSaveSetupClick();
    void ButtonOkClick();
    void ButtonCancelClick();

    // Single mode: the chosen tree.
    void selectTree();
    void unSelectTree();
    void moveUp();
    void moveDown();
    bool hasSelect(int level, int id) const;
    QTreeWidgetItem* getNode(int level, int id) const;
    QTreeWidgetItem* addNode(QTreeWidgetItem* sourceNode, QTreeWidgetItem* TargetNode);
    void addNode_Sub(QTreeWidgetItem* pareantNode, QTreeWidgetItem* TargetNode);
    // Multiple mode: the pair list.
    void addList();
    void unSelectList();

    // Style models.
    void loadModelStyle(const QString& sCurrentType);
    // Reads the selected model's settings; false when no model is selected.
    bool getSetupValue(const QString& tableStr);
    void enableCustomForm(bool enabled);
    void SaveSetup();

    // The run.
    void createPageAll();
    // The options tab and the chosen model's settings, as the run takes them.
    void takeOptions();
    void createPage_one(QTreeWidgetItem* node, int pareantId);
    void createPage_more(int index);
    // The new page's id; 0 when no page was made.
    int createPageXml_one(QTreeWidgetItem* node, int parentId, int functionid, const QString& sign);
    int createPageXml_more(int Id, int Id2, const QString& name, const QString& name2);
    void addPageConnent(int pageId, const QString& sFunctionName, const QString& sParentFunctionName);
    void addEditPage(const QString& sFunctionname, const QString& sParentFunctionname, int parentId);
    void addInfoPage(const QString& sFunctionname, const QString& sParentFunctionname, int parentId);
    void createXmlMenu();
    bool isRunning() const { return m_running; }
    // done / total of the pages' 80 per cent, halves rounded to even.
    static int runProgress(int done, int total);
    // Esc does nothing while a run goes on.
    void reject() override;
    // Moves a file into the project or back out of it at the end of a run;
    // false when it could not. Empty: the file system's own rename; tests
    // stand in one that fails.
    std::function<bool(const QString& from, const QString& to)> renameFile;
    // The file in the project folder that records which pages and menu items
    // the generator wrote, and for what.
    static QString recordFileName();

    // A tree node's item id and level (0 application, 1 module, 2 function).
    static int nodeId(const QTreeWidgetItem* node);
    static int nodeLevel(const QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    QWidget* buildContentTab();
    QWidget* buildOptionsTab();
    QWidget* buildSetupTab();
    void setProgress(int value);
    void applyCustomColumns();
    bool checkTarget();
    // The project's menu page, when it has one, must be readable; one that
    // main.xml names must be there.
    bool checkMenuPage(const pugi::xml_document& main);
    QString projectMenuFile() const;
    void makePage(int id, const QString& name, int parentId, const QString& key);
    // The page an earlier run wrote for `key` (what it was made for) and
    // that is still registered, else a new id.
    int pageIdFor(const QString& key);
    int ownPage(const QString& key) const;
    int separatePageId(const QString& key, int proposed);
    QString separateKey(bool edit, int ownerId) const;
    pugi::xml_node record();
    void keepRecordOf(const QString& key, int id);
    int recordedMenuItem(int moduleId) const;
    void recordMenuItem(int moduleId, int itemId);
    // Forgets the recorded module items whose id `kept` refuses.
    void forgetMenuItemsNotIn(const std::function<bool(int)>& kept);
    // The steps of createXmlMenu.
    pugi::xml_node openMenuPage(PageDocument& original);
    void dropStaleMenuItems(pugi::xml_node tree);
    std::vector<pugi::xml_node> findOwnMenuItems(pugi::xml_node tree);
    void writeMenuItems(
        pugi::xml_node tree, const std::vector<pugi::xml_node>& found, const PageDocument& original);
    void keepDatesOfUnchangedPages();
    // Writes the record into the work folder, without the pages the project
    // no longer has.
    void saveRecord();
    void loadTemplatePage(int id);
    void addSeparatePage(bool edit, const QString& sFunctionname, const QString& sParentFunctionname,
        int parentId, int& takenIds);
    // A function's fields as the service gives them; none, once told, when
    // they cannot be read.
    std::optional<JsonRef> fetchFields(int functionId);
    void useFields(const JsonRef& fields);
    // Reads the fields of the module's functions ahead of its page; false
    // when it has functions and none of them could be read.
    bool readModuleFields(const QTreeWidgetItem* module);
    // The fields read ahead for the function, else read now.
    std::optional<JsonRef> fieldsOf(const QTreeWidgetItem* function, int functionId);
    // The name page `id` has in the page tree; empty when it has none.
    QString registeredName(int id) const;
    // Puts the work folder's pages, then main.xml and process.xml, into the
    // project: every file is written aside first and then put in place; when
    // one cannot be, what was replaced is put back and the project is left as
    // it was. False, with the files named, when it was left.
    bool copyBack();
    void setRunning(bool running);

    bool m_shown = false;
    bool m_running = false;
    // Separate pages made for the current combined page (the second
    // function's take fresh ids).
    int m_editPages = 0;
    int m_infoPages = 0;
    // The function whose separate pages are being made.
    int m_functionId = 0;
    // What earlier runs wrote into the project (see recordFileName), as
    // this run goes on to change it.
    pugi::xml_document m_record;
    // The project's page tree as the run found it.
    pugi::xml_document m_mainBefore;
    // Pages of this run that were not made: their fields could not be read.
    QStringList m_notMade;
    std::vector<std::pair<const QTreeWidgetItem*, std::optional<JsonRef>>> m_moduleFields;
};

extern TFormCreatePage* FormCreatePage;
