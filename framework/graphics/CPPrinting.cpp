#include "framework/graphics/CPPrinting.h"

#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/graphics/PrintPanels.h"

#include <algorithm>
#include <memory>

bool CPPrintFormat::SetBlock(const std::vector<std::uint8_t>& block) {
    const std::vector<std::uint8_t> former = platform::GetPageFormat();
    if (!platform::SetPageFormat(block))
        return false;
    platform::SetPageFormat(former);
    mBlock = block;
    return true;
}

bool CPPrintFormat::DoPageSetup() {
    Apply();
    if (!platform::GetPrintPanels().RunPageLayout())
        return false;
    TakeBack();
    return true;
}

void CPPrintFormat::Apply() const {
    if (!mBlock.empty())
        platform::SetPageFormat(mBlock);
}

void CPPrintFormat::TakeBack() {
    mBlock = platform::GetPageFormat();
}

namespace {

std::int16_t Points(double value) {
    return static_cast<std::int16_t>(std::clamp(value, 0.0, 32767.0));
}

}  // namespace

bool CPPrintHandler::Print() {
    if (mPrintable == nullptr)
        return false;
    if (mFormat != nullptr)
        mFormat->Apply();
    const std::unique_ptr<platform::PrintJob> job = platform::GetPrintPanels().RunPrintPanel();
    if (!job)
        return false;
    if (mFormat != nullptr)
        mFormat->TakeBack();
    const Rect pageRect{0, 0, Points(job->PageHeight()), Points(job->PageWidth())};
    std::uint16_t first = 1;
    std::uint16_t last = 1;
    bool flag = false;
    mPrintable->GetPageRange(pageRect, first, last, flag);
    if (job->FirstPage() > 0) {
        first = static_cast<std::uint16_t>(std::max<int>(first, job->FirstPage()));
        last = static_cast<std::uint16_t>(std::min<int>(last, job->LastPage()));
    }
    for (std::uint32_t number = first; number <= last; ++number) {
        platform::GraphicsContext* context = job->BeginPage();
        if (context == nullptr)
            break;
        CPQuartzPrintGraphicEnv env(context, pageRect);
        CPPrintPage page(static_cast<std::uint16_t>(number), env.IsColorDevice());
        mPrintable->PrintPage(nullptr, &page, &env, pageRect);
        job->EndPage();
    }
    return job->Finish();
}
