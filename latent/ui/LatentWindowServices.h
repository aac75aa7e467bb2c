#pragma once
// The outside windows that the latent window's result buttons open: the
// results viewer, the 2D plot window, the implicit-curve window and the data
// manager. One set of functions, so tests can record the calls and the plot
// windows can be replaced while one of them is missing.

#include <QString>

#include <functional>

namespace tabulo::latent {

struct PlotWindowCall {
    QString helpFile;
    QString progDir;
    QString fileName; // full path of the plot file
    QString resultsDir;
    QString presentDir;
    bool canPrint = false;
};

struct LatentWindowServices {
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> showReport;
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> printReport;
    // The plot windows set the row and column of the point inspected last.
    std::function<void(const PlotWindowCall&, int& pointRow, int& pointCol)> ploty;
    std::function<void(const PlotWindowCall&, int& pointRow, int& pointCol)> implicitCurve;
    std::function<void(const QString& helpFile, const QString& progDir, const QString& resultsDir,
                       const QString& presentDir, int& pointRow, int& pointCol, bool canPrint)>
        editData;
};

// The package's own windows. The 2D plot window is Corvane's Ploty when the
// build has it; the implicit-curve window is not part of this build, so its
// buttons show the plot file in the results viewer.
LatentWindowServices defaultLatentWindowServices();

} // namespace tabulo::latent
