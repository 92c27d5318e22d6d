#pragma once

#include "service/UnitHttp.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TJStringDataGrid;
struct ServletTexts;

// The code generation dialog: the check grid of every table of the open
// project, the kind of code with its options, and the generation run. The
// generators read its controls and keep their per-table state in its public
// fields; the service client writes the generation replies into its
// CreateCodeTargets part. It frees itself when it closes.
class TFormCreateCode : public QDialog, public CreateCodeTargets {
    Q_OBJECT
public:
    explicit TFormCreateCode(QWidget* parent = nullptr);
    ~TFormCreateCode() override;

    void initDatagrid();
    void initDb();
    void initFolder();
    void searchList(const QString& s, TJStringDataGrid* grid);
    void ButtonOkClick();
    void CheckBoxCreateInterfaceClick();
    void createAllCodeServlet();
    bool isSelectTable(const QString& tableCode) const;
    void createJava_IdModel();
    // One generated servlet: its file name in the table's output folder and
    // its text, as written (the one final CR LF comes with the writing).
    struct ServletSource {
        QString op;
        QString fileName;
        QString text;
        // The same as firstClashingFieldCode reads it (scannedTemplate).
        QString scanned;
    };
    // Asks for the current table's detail table's fields into
    // jsonFieldsDetail when the grid lists one. False, with the message
    // shown, when they cannot be read or a code of theirs is no Java name:
    // the table is then not generated.
    bool readDetailFields();
    // The current table's texts (with the detail fields readDetailFields
    // left) and the five servlets filled with them, in operation order.
    // Throws std::runtime_error naming a template that is missing.
    ServletTexts servletTexts();
    std::vector<ServletSource> servletSources(const ServletTexts& texts) const;
    // Writers that nothing in the window starts; they work on the current
    // table (jsonFields and the table fields) and throw std::runtime_error
    // naming a file that cannot be read or written.
    // Appends the table's Delphi client code to "delphi_Code.txt" and
    // "delphi_Code_def.txt" of gCodePath, which must exist.
    void createDelphi();
    // Writes the table's five first-generation servlets into gCodePath and
    // registers each as an interface under InterfacesFolderId.
    void createJava();
    // Finds or makes the interface folder `folderName` under `parent`, leaving
    // its id in currentInterfacesFolderId; false, with the message shown,
    // when it could not.
    bool registerFolder(const QString& parent, const QString& folderName);

    // True while a run is going on; the dialog then refuses to close.
    bool running() const { return m_running; }

    void reject() override;

    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetContent = nullptr;
    QWidget* TabSheetType = nullptr;
    QToolButton* SpeedButtonSelectCol = nullptr;
    QToolButton* SpeedButtonNoSelectCol = nullptr;
    QToolButton* SpeedButtonReverseSelectCol = nullptr;
    QToolButton* SpeedButtonSelectall = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* EditSearch = nullptr;
    QToolButton* SpeedButtonSearch = nullptr;
    QWidget* PanelGrid = nullptr;
    QMenu* PopupMenuFieldGrid = nullptr;
    QRadioButton* RadioButtonServlet = nullptr;
    QRadioButton* RadioButtonSprinCloud = nullptr;
    QRadioButton* RadioButtonSprinBoot = nullptr;
    QRadioButton* RadioButtonPhp = nullptr;
    QRadioButton* RadioButtonThiknPhp = nullptr;
    QRadioButton* RadioButtonPython = nullptr;
    QRadioButton* RadioButtonCc = nullptr;
    QRadioButton* RadioButtonGo = nullptr;
    QRadioButton* RadioButtonDelphi = nullptr;
    QCheckBox* CheckBoxCreateInterface = nullptr;
    QComboBox* ComboBoxFolder = nullptr;
    QCheckBox* CheckBoxPcApp = nullptr;
    QLineEdit* EditClassPath = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonApplcation = nullptr;
    QPushButton* ButtonCancel = nullptr;

    TJStringDataGrid* gridDb = nullptr;
    int iTotleSelect = 0;
    QString gTempPath;
    QString gCodePath;
    QString gModelPath;
    QString databaseId;
    QString tableId;
    QString tableCode_real;
    QString tableCode_big;
    QString tableCode_low;
    QString tableName;
    QString detailTableCode;
    QString detailTableId;
    QString createuser;
    QString createdatetime;
    QString InterfacesFolderId;
    int currentSearchList = -1;
    QStringList strListFolderId;
    QStringList strListDictionary;
    QStringList tableCodeList;
    QString New_normal;
    QString New_workflow;
    QString New_detail;
    QString New_detail_workflow;
    QString Update_normal;
    QString Update_workflow;
    QString Update_detail;
    QString Update_detail_workflow;
    QString Delete_detail;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void buildLayout();
    // Sets the progress bar and lets pending messages through.
    void step(int percent);
    // Enables or disables what a run must not see changed.
    void setRunning(bool running);
    // The servlet run proper: true when it went through to the end, false
    // when the table list could not be read; throws std::runtime_error naming a file that
    // could not be read or written.
    bool runServlets();
    // Runs a generation with the controls locked; closes the dialog when it
    // returns true, shows a file error and keeps the dialog open.
    void runGenerator(const std::function<bool()>& run);
    void registerServlet(const QString& op, const QString& prefix, const QString& method,
        const QString& model, const ServletTexts& texts);
    // Empties the output folder before the run's first table is written.
    void prepareOutput();
    bool m_shown = false;
    // Tables the servlet run has written so far.
    int m_tablesWritten = 0;
    bool m_running = false;
    // False for the trial account, which may not register interfaces.
    bool m_interfaceAllowed = true;
};

extern TFormCreateCode* FormCreateCode;

// Registers the code generator's dialogs with the dialog factory.
void registerCodegenDialogs();
