#include "mainwindow.h"

#include "store/notestore.h"
#include "store/platformservices.h"

#include <QApplication>
#include <QSplitter>

namespace kelp {

MainWindow::MainWindow(NoteStore& store, PlatformServices& platform, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_platform(platform) {
    setWindowTitle(QStringLiteral("Kelp"));
    setMinimumSize(900, 560);
    resize(1280, 800);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(new QWidget(splitter));
    splitter->addWidget(new QWidget(splitter));
    splitter->addWidget(new QWidget(splitter));
    setCentralWidget(splitter);
}

MainWindow::~MainWindow() = default;

MarkdownEditor* MainWindow::focusedEditor() const {
    return nullptr;
}

KelpTextView* MainWindow::focusedTextView() const {
    return nullptr;
}

void MainWindow::focusSearch() {}

} // namespace kelp
