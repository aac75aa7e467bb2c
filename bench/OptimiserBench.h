#pragma once
// The method chains of the optimiser benchmarks: METHODS as "lm:LAMBDA:N",
// "simplex:C:N" or "mc:C:N" joined by commas, run one after the other on an
// open optimiser session as the dialog runs them (each begins with the best
// parameters so far and shows its result).

#include "nonlinear/optimiser/core/OptimiserSession.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace tabulo::bench {

struct MethodStep {
    nonlinear::OptimiserMethod method = nonlinear::OptimiserMethod::LevenbergMarquardt;
    QString scale;
    QString iterations;
};

// False when a step is not "name:number:whole number".
inline bool parseMethodChain(const QString& text, std::vector<MethodStep>& steps) {
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(':'));
        if (f.size() != 3) return false;
        MethodStep s{nonlinear::OptimiserMethod::LevenbergMarquardt, f[1], f[2]};
        if (f[0] == QLatin1String("mc"))
            s.method = nonlinear::OptimiserMethod::MonteCarlo;
        else if (f[0] == QLatin1String("simplex"))
            s.method = nonlinear::OptimiserMethod::Simplex;
        else if (f[0] != QLatin1String("lm"))
            return false;
        if (!nonlinear::OptimiserSession::methodSettings(s.scale, s.iterations).error.isEmpty()) return false;
        steps.push_back(s);
    }
    return !steps.empty();
}

struct ChainOutcome {
    // How the last step ended, with the parameters it reached and their S
    // (for a step without a result, the best point before it stopped).
    nonlinear::MethodEnd end = nonlinear::MethodEnd::Result;
    Eigen::VectorXd p;
    double s = 0;
    long long evaluations = 0;
    long long normalMatrixEvaluations = 0; // of the first normal matrix
    int lmIterations = 0;
    double lmSeconds = 0; // spent in Levenberg-Marquardt iterations
    QStringList messages;
};

// Runs the chain; stops at the first step that shows no result. The Monte
// Carlo trials are the same in every run.
inline ChainOutcome runMethodChain(nonlinear::OptimiserSession& session,
                                   const std::vector<MethodStep>& steps) {
    using namespace tabulo::nonlinear;
    ChainOutcome out;
    QRandomGenerator random(29);
    for (const MethodStep& step : steps) {
        session.storeBestParameters();
        QElapsedTimer timer;
        MethodControl control;
        control.random = [&random] { return random.generateDouble(); };
        timer.start();
        const MethodResult r = session.runMethod(
            step.method, OptimiserSession::methodSettings(step.scale, step.iterations), control);
        const double seconds = timer.nsecsElapsed() / 1e9;
        out.evaluations += r.evaluations;
        if (step.method == OptimiserMethod::LevenbergMarquardt) {
            out.lmIterations += static_cast<int>(r.normalMatrixEvaluations.size());
            out.lmSeconds += seconds;
            if (out.normalMatrixEvaluations == 0 && !r.normalMatrixEvaluations.empty())
                out.normalMatrixEvaluations = r.normalMatrixEvaluations.front();
        }
        out.end = r.end;
        out.p = r.p;
        out.s = r.s;
        const SessionOutcome o = session.finishMethod(r);
        for (const SessionMessage& m : o.messages)
            out.messages << m.text;
        if (r.end != MethodEnd::Result) break;
    }
    return out;
}

// The end of a chain as the benchmarks write it.
inline const char* endName(nonlinear::MethodEnd end) {
    switch (end) {
    case nonlinear::MethodEnd::Result:
        return "result";
    case nonlinear::MethodEnd::EvaluationFailed:
        return "evaluation_failed";
    case nonlinear::MethodEnd::HessNotAdmissible:
        return "hess_not_admissible";
    case nonlinear::MethodEnd::HessSingular:
        return "hess_singular";
    case nonlinear::MethodEnd::NoFiniteDifference:
        return "no_finite_difference";
    case nonlinear::MethodEnd::NothingAdmissible:
        return "nothing_admissible";
    }
    return "unknown";
}

} // namespace tabulo::bench
