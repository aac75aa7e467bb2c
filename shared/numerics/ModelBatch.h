#pragma once
// Where a batch of model evaluations ends. The optimiser sends the model the
// points it can know in advance (the normal matrix's differences, a line
// search's next points along a predicted path), and the model evaluates them
// in order and stops where the method, evaluating one point at a time, would
// have asked for a different point next. So the model sees exactly the calls,
// in exactly the order, that one evaluation at a time would have made. Both
// ends apply the same rule: the optimiser's methods (and the models that
// evaluate in process) and the user-function helper, which evaluates a
// compiled model for the program. Plain C++.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tabulo {

// A trial point against the best point so far: not admissible (NK false or
// S not finite), worse (a larger S) or not worse (ties count as not worse).
enum class TrialOutcome : std::uint32_t { NotWorse = 0, Worse = 1, NotAdmissible = 2 };

inline TrialOutcome trialOutcome(bool nk, double s, double best) {
    if (!nk || !std::isfinite(s)) return TrialOutcome::NotAdmissible;
    return s > best ? TrialOutcome::Worse : TrialOutcome::NotWorse;
}

enum class BatchEnd : std::uint32_t {
    // Every point is evaluated.
    AfterAll = 0,
    // A predicted path: every point is assumed to have the outcome
    // `expected` against the best S so far (`best` before the first point,
    // then the S of each point that was not worse); the batch ends after the
    // first point whose outcome differs.
    OffPath = 1,
    // Central differences: the points before `firstPair` (the point itself)
    // end the batch when not admissible; from `firstPair` on the points come
    // in pairs (a step up, a step down), and a pair of which neither point has
    // finite values for every case ends the batch (the step is then halved).
    NoDifference = 2,
};

struct BatchRule {
    BatchEnd end = BatchEnd::AfterAll;
    TrialOutcome expected = TrialOutcome::NotWorse;        // OffPath
    double best = std::numeric_limits<double>::infinity(); // OffPath
    std::uint32_t firstPair = 0;                           // NoDifference
};

inline bool isBatchEnd(std::uint32_t value) {
    return value <= static_cast<std::uint32_t>(BatchEnd::NoDifference);
}

inline bool isTrialOutcome(std::uint32_t value) {
    return value <= static_cast<std::uint32_t>(TrialOutcome::NotAdmissible);
}

// Follows a batch evaluation by evaluation.
class BatchEnding {
public:
    explicit BatchEnding(const BatchRule& rule) : m_rule(rule), m_best(rule.best) {}

    // After the evaluation of point `index` (0, 1, ... in order) with its NK
    // and S, and whether its values of the cases are all finite (looked at
    // only by NoDifference): true when the batch ends with this point.
    bool endsAfter(std::size_t index, bool nk, double s, bool valuesFinite) {
        switch (m_rule.end) {
        case BatchEnd::AfterAll:
            return false;
        case BatchEnd::OffPath: {
            const TrialOutcome outcome = trialOutcome(nk, s, m_best);
            if (outcome == TrialOutcome::NotWorse) m_best = s;
            return outcome != m_rule.expected;
        }
        case BatchEnd::NoDifference:
            if (index < m_rule.firstPair) return trialOutcome(nk, s, m_best) == TrialOutcome::NotAdmissible;
            if ((index - m_rule.firstPair) % 2 == 0) {
                m_firstOfPairFinite = valuesFinite;
                return false;
            }
            return !m_firstOfPairFinite && !valuesFinite;
        }
        return false;
    }

    // The rule for the points after `index` when they go in a batch of their
    // own.
    BatchRule ruleAfter(std::size_t index) const {
        BatchRule next = m_rule;
        next.best = m_best;
        const std::size_t done = index + 1;
        next.firstPair = done >= m_rule.firstPair ? 0 : m_rule.firstPair - static_cast<std::uint32_t>(done);
        return next;
    }

    // Whether a batch may be cut after point `index` without splitting a pair.
    bool mayCutAfter(std::size_t index) const {
        return m_rule.end != BatchEnd::NoDifference || index + 1 < m_rule.firstPair ||
               (index + 1 - m_rule.firstPair) % 2 == 0;
    }

private:
    BatchRule m_rule;
    double m_best;
    bool m_firstOfPairFinite = true;
};

} // namespace tabulo
