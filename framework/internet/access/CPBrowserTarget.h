#pragma once
// What shows the pages a download script opens for the user: the web view pane is one. The
// scripts reach it through this face alone, so their library links no web engine.

#include "framework/foundation/text/CPTypes.h"

class CPBrowserTarget {
public:
    virtual ~CPBrowserTarget() = default;
    virtual void LoadURL(ConstStringPtr address) = 0;
};
