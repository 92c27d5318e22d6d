#include "controls/ProjectNode.h"

#include "controls/ProjectTree.h"

#include <limits>

// The base item is given its one column, empty: the model tells views and
// the search of a changed node by its columns, and finds none in an item
// without any.
ProjectNode::ProjectNode(const QString& text, int imageIndex, qint64 id)
    : QTreeWidgetItem(QStringList { QString() })
    , m_text(text)
    , m_id(id)
    , m_image(imageIndex)
{
}

QVariant ProjectNode::data(int column, int role) const
{
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return m_text;
        case TProjectTree::IdRole:
            if (m_id >= std::numeric_limits<int>::min() && m_id <= std::numeric_limits<int>::max())
                return int(m_id);
            return m_id;
        case TProjectTree::ImageRole: return m_image;
        case Qt::DecorationRole:
            if (!m_ownIcon)
                return TProjectTree::treeImage(m_image);
            break;
        default: break;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

void ProjectNode::setData(int column, int role, const QVariant& value)
{
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            QString text = value.toString();
            if (text == m_text)
                return;
            m_text = std::move(text);
            return emitDataChanged();
        }
        case TProjectTree::IdRole: {
            const qint64 id = value.toLongLong();
            if (id == m_id)
                return;
            m_id = id;
            return emitDataChanged();
        }
        case TProjectTree::ImageRole: {
            const int image = value.toInt();
            if (image == m_image)
                return;
            // The index alone does not change what is drawn: the picture
            // shown so far stays until one is set.
            if (!m_ownIcon) {
                m_ownIcon = true;
                QTreeWidgetItem::setData(0, Qt::DecorationRole, TProjectTree::treeImage(m_image));
            }
            m_image = image;
            return emitDataChanged();
        }
        case Qt::DecorationRole: m_ownIcon = true; break;
        default: break;
        }
    }
    QTreeWidgetItem::setData(column, role, value);
}

QTreeWidgetItem* ProjectNode::clone() const
{
    auto* copy = new ProjectNode(m_text, m_image, m_id);
    *copy = *this; // the roles kept by the item itself, its flags and own picture
    for (int i = 0; i < childCount(); ++i)
        copy->addChild(child(i)->clone());
    return copy;
}
