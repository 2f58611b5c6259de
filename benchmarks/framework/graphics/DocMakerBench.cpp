// A template printing 30,000 table lines over pages with CONTINUE, beside the same texts written
// straight through the PDF writer.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/docmaker/CPDocMaker.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Sets a template run by CPDocMaker against the same kind of table drawn line by line through
// PdfFileWriter. The direct version writes 30,000 / 30 = 1,000 pages and records the floor under
// "straight-pdf"; TemplateTable, registered after it, reports its ratio under that key. Both write
// into the one folder that Folder() makes, and both run a single iteration because one pass is
// already a long document.
constexpr int kLines = 30000;
constexpr int kLinesPerPage = 30;

std::string Folder() {
    static const std::string path = [] {
        // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
        // If that fails, the files go straight into /tmp.
        char pattern[] = "/tmp/qlr-bench-doc-XXXXXX";
        return std::string(::mkdtemp(pattern) != nullptr ? pattern : "/tmp");
    }();
    return path;
}

void StraightPdf(benchmark::State& state) {
    platform::EnsureApplication();
    // Top, left, bottom, right: a page 780 high and 560 wide. The writer below takes the width
    // first.
    const Rect page{0, 0, 780, 560};
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        platform::PdfFileWriter writer(Folder() + "/straight.pdf", 560, 780);
        for (int p = 0; p < kLines / kLinesPerPage; ++p) {
            platform::GraphicsContext* context = writer.BeginPage();
            CPQuartzPDFGraphicEnv env(context, page);
            for (int l = 0; l < kLinesPerPage; ++l) {
                env.DrawText(10, static_cast<std::int16_t>(40 + 15 * l), reinterpret_cast<ConstStringPtr>("\x05Ligne"));
                // The literal is split because a hex escape takes every hex digit that follows:
                // "\x011" would be read as one escape. "\x05Ligne" needs no split, since L is not
                // a hex digit.
                env.DrawText(110, static_cast<std::int16_t>(40 + 15 * l), reinterpret_cast<ConstStringPtr>("\x01" "1"));
            }
            writer.EndPage();
        }
        benchmark::DoNotOptimize(writer.Finish());
        clock.Stop();
    }
    bench::RecordFloor("straight-pdf", state, clock);
}
BENCHMARK(StraightPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void TemplateTable(benchmark::State& state) {
    platform::EnsureApplication();
    const std::string templatePath = Folder() + "/table";
    {
        // The block ends the stream's life, so the template is flushed to disk before the maker
        // opens it.
        std::ofstream out(templatePath, std::ios::binary);
        // A command ends with a carriage return and its fields are separated by tabs. The table
        // after NEWPAGE goes on from the lines already printed, through FIRSTLINE=CONTINUE. The
        // jump back to "next" has no condition, so the GOTO test on P is the way out of the loop.
        out << "COLUMN\tNAME=N\tWIDTH=100\tCONTENT=Ligne\r"
            << "COLUMN\tNAME=M\tCONTENT=<NOPAGE>\r"
            << "SET\tNAME=P,VALUE=0\r"
            << "TABLE\tCOLUMN=N\tCOLUMN=M\tLINES=" << kLinesPerPage << "\tFIRSTLINE=1\tLHEIGHT=15\r"
            << "LABEL\tNAME=next\r"
            << "SET\tNAME=P,VALUE=<P>,INCREMENT=1\r"
            << "GOTO\tLABEL=end\tTEST=EQUAL\tVALUE1=<P>\tVALUE2=" << kLines / kLinesPerPage - 1 << "\r"
            << "NEWPAGE\r"
            << "TABLE\tCOLUMN=N\tCOLUMN=M\tLINES=" << kLinesPerPage << "\tFIRSTLINE=CONTINUE\tLHEIGHT=15\r"
            << "GOTO\tLABEL=next\r"
            << "LABEL\tNAME=end\r";
    }
    CPFileSpec templateSpec, folderSpec;
    PathToFileSpec(templatePath, templateSpec);
    PathToFileSpec(Folder(), folderSpec);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Made again in each iteration so that opening the template is timed. The maker receives
        // its address, so the reader is declared first and outlives it.
        CPFolderRefReader source = CPFolderRefReader::FromFileSpec(templateSpec);
        CPDocMaker maker(nullptr, CPFolderRef::FromFileSpec(folderSpec), &source, CPPrintFormat(), nullptr);
        CPFileSpec output;
        PathToFileSpec(Folder() + "/table-out", output);
        benchmark::DoNotOptimize(maker.WritePdf(output));
        clock.Stop();
    }
    bench::ReportRatio("straight-pdf", state, clock);
    bench::ReportAim(state, 10);
}
BENCHMARK(TemplateTable)->Unit(benchmark::kMillisecond)->Iterations(1);


}  // namespace
