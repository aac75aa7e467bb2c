/*
 * Finds how many parameters a model source needs by taking the largest index over its references,
 * so P[1] and P[4] alone give 4.
 */
#include "nonlinear/optimiser/core/ParameterCount.h"

#include "shared/core/NumberParse.h"
#include "shared/userfn/ParameterReferences.h"

#include <algorithm>

namespace tabulo::nonlinear {

ParameterCount CountFunctionParameters(const QStringList& sourceLines, ParameterScan scan) {
    ParameterCount result;
    const userfn::CommentRule comments =
        scan == ParameterScan::CommentAware ? userfn::CommentRule::Skip : userfn::CommentRule::Scan;
    for (const userfn::ParameterReference& ref : userfn::parameterReferences(sourceLines, 1, comments)) {
        QString index = ref.index;
        index.remove(QLatin1Char(' '));
        const std::optional<int> n = parseInteger(index);
        // The first bad index ends the scan, and count then covers only the references before it.
        // P[100000] is still taken, P[100001] is refused.
        if (!n || *n > kMaxParameterIndex) {
            result.badIndex = true;
            return result;
        }
        result.count = std::max(result.count, *n);
    }
    return result;
}

} // namespace tabulo::nonlinear
