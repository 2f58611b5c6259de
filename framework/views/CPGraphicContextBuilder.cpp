/*
 * Holds a pane's view locked for drawing from construction to destruction and builds a graphic
 * environment over its context; without a view, drawing goes to a null context.
 */
#include "framework/views/CPGraphicContextBuilder.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPPane.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/views/PlatformView.h"

CPGraphicContextBuilder::CPGraphicContextBuilder(CPPane* pane) : mPane(pane) {
    PaneRect bounds;
    mPane->GetBounds(bounds);
    mView = mPane->GetNSView();
    static platform::NullGraphicsContext nothing;
    platform::GraphicsContext* context = &nothing;
    bool flipped = true;
    if (mView != nullptr) {
        mFocused = mView->LockFocusIfCanDraw();
        context = &mView->GetFocusedContext();
        flipped = mView->IsFlipped();
    }
    mEnv = new CPQuartzGraphicEnv(context, bounds, flipped);
}

CPGraphicContextBuilder::~CPGraphicContextBuilder() {
    // The unlock is made only for a lock that succeeded, so the two stay paired.
    if (mFocused && mView != nullptr)
        mView->UnlockFocus();
    delete mEnv;
}
