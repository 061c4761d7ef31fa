#pragma once

#include "bannerview.h"

namespace kelp {

class NoteStore;

// The calm, persistent strip across the top of the window while notes cannot be written ("Kelp
// can't save: the disk is full. …"); it goes away by itself once a save succeeds.
class SaveWarningBanner : public BannerView {
    Q_OBJECT
public:
    explicit SaveWarningBanner(NoteStore& store, QWidget* parent = nullptr);

    // `content` with the banner above it, as one widget for the window's centre.
    static QWidget* above(NoteStore& store, QWidget* content);

private:
    void refresh();

    NoteStore& m_store;
};

} // namespace kelp
