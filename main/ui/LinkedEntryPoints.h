#pragma once
// The entry points that the program links at load time, for the launcher
// table (window layer: the module libraries bring Qt Widgets).

#include "classification/Sorvald.h"
#include "digitizer/Pictrace.h"
#include "latent/Factorium.h"
#include "latent/patternix/Patternix.h"
#include "main/core/ModuleLaunchers.h"
#include "main/core/PlotLaunchers.h"
#include "matrixcalc/Bankcalc.h"
#include "nonlinear/dunmere/Dunmere.h"
#include "nonlinear/quillon/Quillon.h"
#include "outside/methods/brevant/Brevant.h"
#include "outside/methods/dallow/Dallow.h"
#include "outside/methods/graybel/Graybel.h"
#include "outside/methods/kestane/Kestane.h"
#include "outside/methods/morwick/Morwick.h"
#include "outside/methods/penfrey/Penfrey.h"
#include "outside/stellan/Stellan.h"
#include "plot2d/corvane/Ploty.h"
#include "plot2d/veldrin/Veldrin.h"
#include "plot3d/filigra/Filigra.h"
#include "plot3d/montaro/Montaro.h"
#include "presentation/Folioset.h"
#include "regression/Quenby.h"

#include <type_traits>

namespace tabulo {

// The libraries' declarations must match the signatures the launchers call.
static_assert(std::is_same_v<decltype(&::PrgMulreg), ByteModeStd8Entry>);
static_assert(std::is_same_v<decltype(&::PrgLatent), LatentEntry>);
static_assert(std::is_same_v<decltype(&::PrgClass), HelpKindEntry>);
static_assert(std::is_same_v<decltype(&::Planety), HelpKindEntry>);
static_assert(std::is_same_v<decltype(&::HadrNaDratech), FoldersEntry>);
static_assert(std::is_same_v<decltype(&::Turistika), HelpKindModeEntry>);
static_assert(std::is_same_v<decltype(&::FromPlot), DigitizerEntry>);
static_assert(std::is_same_v<decltype(&::MFiSne), HelpOnlyEntry>);
static_assert(std::is_same_v<decltype(&::multiDNumer), Std8Entry>);
static_assert(std::is_same_v<decltype(&::Ploty), PlotWindowEntry>);
static_assert(std::is_same_v<decltype(&::ImplicKriv), PlotWindowEntry>);

inline EntryPoints linkedEntryPoints() {
    EntryPoints p;
    p.Interpol = &::Interpol;
    p.multiDNumer = &::multiDNumer;
    p.MFiSne = &::MFiSne;
    p.monoDStatAnal = &::monoDStatAnal;
    p.multiDStatAnal = &::multiDStatAnal;
    p.PrgAnoVa = &::PrgAnoVa;
    p.PrgMulreg = &::PrgMulreg;
    p.PrgMulVyber = &::PrgMulVyber;
    p.PrgOptim = &::PrgOptim;
    p.PrgLatent = &::PrgLatent;
    p.PrgModLat = &::PrgModLat;
    p.PrgModFac = &::PrgModFac;
    p.PrgClass = &::PrgClass;
    p.NelinMap = &::NelinMap;
    p.Kalibr = &::Kalibr;
    p.HadrNaDratech = &::HadrNaDratech;
    p.Planety = &::Planety;
    p.Turistika = &::Turistika;
    p.FromPlot = &::FromPlot;
    return p;
}

inline PlotEntryPoints linkedPlotEntryPoints() {
    PlotEntryPoints p;
    p.Ploty = &::Ploty;
    p.ImplicKriv = &::ImplicKriv;
    p.Present = &::Present;
    return p;
}

} // namespace tabulo
