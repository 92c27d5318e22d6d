#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QMenu;

// The relation diagram's small controls: the table box, the resize handle,
// the corner mark of a multiple selection, the transparent panel and its
// group-move overlay, the drag ghost and the rubber band. They carry no
// diagram logic: the main window creates them, places them on the diagram's
// inner form and handles every mouse event they report.

// A panel that reports its mouse events, as the main window binds them: press,
// move and release with the button, the modifiers and the position in the
// panel's own coordinates, the click (before the release that ends it) and
// the double-click (before the press that starts it). A press is always
// taken here, so it never reaches the panel's parent.
class TDiagramPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDiagramPanel(QWidget* parent = nullptr);

    // True while `object`, or a child of it, is reporting one of its events;
    // such an object is deleted later instead of at once.
    static bool isReporting(const QObject* object);

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_clickPending = false;
};

// One table box: the table's name and code on the title line and one line per
// field (name, type text, key mark). The picture is drawn into an off-screen
// buffer only when it changed or a part of the box not in the buffer comes
// into view; every other repaint copies the buffer. The buffer holds the part
// of the box that shows (`BufferRect`), never the whole of a large box.
class TJTableView : public TDiagramPanel {
    Q_OBJECT
public:
    struct FieldLine {
        QString name;
        QString type;
        QString key;
    };

    explicit TJTableView(QWidget* parent = nullptr);

    int TableId() const { return FTableId; }
    void setTableId(int id) { FTableId = id; }
    QString TableCode() const { return FTableCode; }
    void setTableCode(const QString& code) { FTableCode = code; }
    QString TableName() const { return FTableName; }
    void setTableName(const QString& name) { FTableName = name; }

    // Draws the picture again when it changed, then shows the buffer.
    void refreshList();
    // The popup menu a right click on the box opens (none by default).
    void setPopupMenu(QMenu* menu) { m_popup = menu; }

    std::vector<FieldLine> list;
    int leftList1 = 3;
    int leftList2 = 83;
    int leftList3 = 163;
    int lineHeight = 14;
    bool bChangeBackground = true;
    QImage Buffer;
    // The part of the box that `Buffer` holds, in the box's coordinates.
    QRect BufferRect;

    // The box's background, red 221, green 244, blue 255.
    static QColor boxColor() { return QColor(221, 244, 255); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Draws the part `area` of the picture into the buffer.
    void drawBuffer(const QRect& area);

    int FTableId = 0;
    QString FTableCode;
    QString FTableName;
    QMenu* m_popup = nullptr;
};

// A panel that lets what lies under it show through, with an optional frame
// and one line of caption.
class TTransPanel : public TDiagramPanel {
    Q_OBJECT
public:
    explicit TTransPanel(QWidget* parent = nullptr);

    bool Border() const { return Fborder; }
    // Repaints only when the value changes.
    void setBorder(bool border);
    Qt::Alignment Alignment() const { return FAlignment; }
    // Always repaints.
    void setAlignment(Qt::Alignment alignment);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Fborder = false;
    Qt::Alignment FAlignment = Qt::AlignHCenter;
    QString m_caption;
};

// The overlay laid over each box of a multiple selection; it catches the
// group-move mouse events.
class TMoMulti : public TTransPanel {
    Q_OBJECT
public:
    explicit TMoMulti(QWidget* parent = nullptr);
};

// The grey ghost that follows the pointer while boxes are dragged.
class TDragMoveMo : public TDiagramPanel {
    Q_OBJECT
public:
    explicit TDragMoveMo(QWidget* parent = nullptr);
};

// A small white panel showing a picture from the diagram's image folder.
class TDiagramPicture : public TDiagramPanel {
    Q_OBJECT
public:
    // Whether the picture loaded; a control without it is not placed.
    bool hasPicture() const { return m_loaded; }
    // A hidden picture paints nothing but keeps the mouse, so a pressed
    // handle goes on reporting the pointer's moves.
    void setPictureShown(bool shown);
    bool pictureShown() const { return m_shown; }

    QLabel* image = nullptr;

protected:
    TDiagramPicture(QWidget* parent, int size, const QString& file);

private:
    bool m_loaded = false;
    bool m_shown = true;
};

// One of the eight resize handles around the selected box (7 x 7, the picture
// "image/select.bmp" under `systemPath`).
class TSelectImage : public TDiagramPicture {
    Q_OBJECT
public:
    TSelectImage(QWidget* parent, const QString& systemPath);
};

// One of the four corner marks of a box in a multiple selection (5 x 5, the
// picture "image/multiSelect.bmp" under `systemPath`).
class TMultiSelectImage : public TDiagramPicture {
    Q_OBJECT
public:
    TMultiSelectImage(QWidget* parent, const QString& systemPath);
};

// The dotted rubber-band rectangle.
class TSelectShape : public TDiagramPanel {
    Q_OBJECT
public:
    explicit TSelectShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
