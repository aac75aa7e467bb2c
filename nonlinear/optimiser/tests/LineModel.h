#pragma once
// A C++ model in place of a compiled SFunkce for the optimiser's tests: the
// straight line f[k] = p[1] + p[2] x[1,k], not admissible when p[1] < 0, with
// switches for the failures of a real model library.

#include "nonlinear/optimiser/core/ModelBackend.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <atomic>
#include <cmath>

namespace tabulo::nonlinear::fixtures {

class LineModel : public ModelBackend {
public:
    struct Switches {
        bool loads = true;
        int failAtCall = -1;               // this evaluation (0-based) fails
        std::atomic<bool> closed{false};   // every vector is not admissible
        std::atomic<bool> constant{false}; // f does not depend on p (a singular normal matrix)
        std::atomic<int> calls{0};
    };
    explicit LineModel(Switches& switches) : m_switches(switches) {}

    bool load(QString* reason) override {
        if (!m_switches.loads) *reason = QStringLiteral("The library is missing");
        return m_switches.loads;
    }
    bool setData(const userfn::ModelData& data, QString*) override {
        m_data = data;
        return true;
    }
    bool evaluate(const std::vector<double>& p, userfn::ModelValue& v, bool wantF, QString* reason) override {
        if (m_switches.calls++ == m_switches.failAtCall) {
            *reason = QStringLiteral("invalid memory access");
            return false;
        }
        v.s = 0;
        v.nk = !(p[1] < 0) && !m_switches.closed;
        v.f.assign(static_cast<std::size_t>(m_data.fLength), 0.0);
        for (int k = 1; k <= m_data.rad; ++k) {
            const double x = m_data.x.size() > 1 ? m_data.x[1][k] : k;
            v.f[k] = m_switches.constant ? x : p[1] + p[2] * x;
            v.s += (v.f[k] - m_data.y[k]) * (v.f[k] - m_data.y[k]);
        }
        if (!wantF) v.f.clear();
        return true;
    }

private:
    Switches& m_switches;
    userfn::ModelData m_data;
};

// Six cases: Y in column 1, x = 1..6 in column 2 (role "X"), and a seventh
// row whose Y is blank.
inline TextTable lineModelData() {
    const double y[] = {3.1, 4.9, 7.2, 8.8, 11.1, 13.0};
    TextTable t(3, 8);
    for (int r = 1; r <= 6; ++r) {
        t.setCell(0, r, QStringLiteral("case %1").arg(r));
        t.setCell(1, r, QString::number(y[r - 1]));
        t.setCell(2, r, QString::number(r));
    }
    t.setCell(0, 7, QStringLiteral("no value"));
    t.setCell(1, 7, QStringLiteral("   "));
    t.setCell(2, 7, QStringLiteral("7"));
    return t;
}

inline TextTable lineModelRoles() {
    TextTable t(2, 3);
    t.setCell(1, 1, QStringLiteral("Y"));
    t.setCell(1, 2, QStringLiteral("X"));
    return t;
}

} // namespace tabulo::nonlinear::fixtures
