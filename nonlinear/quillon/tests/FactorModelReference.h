#pragma once
// The generated factor model written out in C++, for tests: element (i, j)
// of the basic matrix is the sum over the factors of the products of free
// loadings, plus on the diagonal the square of the specific parameter;
// loadings "-" are fixed at zero; for a correlation matrix a loading beyond
// +-1 is not admissible. Case k of a fit is element k, as in the generated
// source. FactorModelBackend puts it in place of the compiled library.

#include "nonlinear/optimiser/core/ModelBackend.h"
#include "nonlinear/quillon/core/FactorModelling.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextHelpers.h"

#include <cmath>
#include <vector>

namespace tabulo::nonlinear::fixtures {

class FactorModelStructure {
public:
    explicit FactorModelStructure(const FactorModelState& st)
        : m_m(st.basic.colCount() - 1), m_k(st.factors),
          m_correlation(st.type == BasicMatrixType::Correlation),
          m_index(static_cast<std::size_t>(m_m + 1), std::vector<int>(static_cast<std::size_t>(m_k + 1), 0)) {
        for (int i = 1; i <= m_m; ++i)
            for (int f = 1; f <= m_k; ++f)
                if (RemoveBlanks(st.loadings.cell(f, i)) != QLatin1String("-")) m_index[i][f] = ++m_free;
    }
    int variables() const { return m_m; }
    int freeLoadings() const { return m_free; }

    // f[1..M*M] at p (1-based); NK as the model sets it.
    bool values(const std::vector<double>& p, std::vector<double>& f) const {
        bool nk = true;
        if (m_correlation)
            for (int n = 1; n <= m_free; ++n)
                if (std::abs(p[n]) > 1) nk = false;
        f.assign(static_cast<std::size_t>(m_m * m_m + 1), 0.0);
        for (int i = 1; i <= m_m; ++i)
            for (int j = 1; j <= m_m; ++j) {
                double v = 0;
                for (int k = 1; k <= m_k; ++k)
                    if (m_index[i][k] && m_index[j][k]) v += p[m_index[i][k]] * p[m_index[j][k]];
                if (i == j) v += p[m_free + i] * p[m_free + i];
                f[static_cast<std::size_t>((i - 1) * m_m + j)] = v;
            }
        return nk;
    }

private:
    int m_m, m_k;
    bool m_correlation;
    int m_free = 0;
    std::vector<std::vector<int>> m_index; // parameter of loading (i, f), 0 when fixed
};

class FactorModelBackend : public ModelBackend {
public:
    explicit FactorModelBackend(const FactorModelState& st) : m_model(st) {}
    bool load(QString*) override { return true; }
    bool setData(const userfn::ModelData& data, QString*) override {
        m_data = data;
        return true;
    }
    bool evaluate(const std::vector<double>& p, userfn::ModelValue& v, bool wantF, QString*) override {
        std::vector<double> f;
        v.nk = m_model.values(p, f);
        v.s = 0;
        v.f.assign(static_cast<std::size_t>(m_data.fLength), 0.0);
        for (int k = 1; k <= m_data.rad; ++k) {
            v.f[k] = f[k];
            v.s += (f[k] - m_data.y[k]) * (f[k] - m_data.y[k]);
        }
        if (!wantF) v.f.clear();
        return true;
    }

private:
    FactorModelStructure m_model;
    userfn::ModelData m_data;
};

} // namespace tabulo::nonlinear::fixtures
