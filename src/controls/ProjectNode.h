#pragma once

#include <QTreeWidgetItem>

// A node of a project tree. It keeps its text, id and picture index itself
// and answers the tree's roles from them, drawn with the picture of the index
// it was made with until another is set: a page of tens of thousands of nodes is built,
// shown and freed with a few allocations per node instead of one or more per
// role, which keeps a large page's load in step with its size.
class ProjectNode : public QTreeWidgetItem {
public:
    ProjectNode(const QString& text, int imageIndex, qint64 id);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    QTreeWidgetItem* clone() const override;

private:
    QString m_text;
    qint64 m_id;
    int m_image;
    bool m_ownIcon = false;
};
