#include "classification/core/ClassSteps.h"

namespace tabulo::classification {

ClassControls ClassSteps::controls() const {
    ClassControls c;
    c.driveVector = m_step != ChoiceStep::NoSource;
    c.transformation =
        m_step == ChoiceStep::Transformation || (m_step == ChoiceStep::FileSettings && m_transformationShown);
    c.scales = m_step == ChoiceStep::Measure || m_step == ChoiceStep::FileSettings;
    c.exponent = m_step == ChoiceStep::Exponent;
    c.weights = m_weights;
    c.calculate = m_calculate;
    c.save = m_save;
    c.methods = m_methods;
    c.clusterRun = m_clusterRun;
    c.discriminantRun = m_driveVectorOk;
    c.classMatrix = m_classMatrix;
    c.results = m_results;
    return c;
}

void ClassSteps::beforeSourceDialog() {
    if (m_step != ChoiceStep::NoSource) m_step = ChoiceStep::DriveVector;
    m_weights = m_calculate = m_save = m_classMatrix = false;
    m_methods = false;
}

void ClassSteps::sourceChosen() {
    m_clusterRun = false;
    m_driveVectorOk = false;
}

void ClassSteps::sourceRead() {
    m_step = ChoiceStep::DriveVector;
}

void ClassSteps::beforeDriveDialog() {
    m_step = ChoiceStep::DriveVector;
    m_weights = m_calculate = m_save = m_classMatrix = false;
}

void ClassSteps::driveChosen() {
    m_clusterRun = false;
    m_driveVectorOk = false;
}

void ClassSteps::driveRead(bool nominalBad, bool fits, bool complete, bool hasMetric) {
    if (nominalBad) return;
    m_methods = false;
    if (!fits) return;
    m_driveVectorOk = complete;
    m_transformationShown = hasMetric;
    if (!hasMetric)
        m_step = ChoiceStep::Measure;
    else if (complete)
        m_step = ChoiceStep::Transformation;
}

void ClassSteps::driveNotRead() {
    m_methods = false;
}

void ClassSteps::transformationChosen() {
    m_step = ChoiceStep::Measure;
    m_weights = false;
}

void ClassSteps::measureChosen(bool minkowski, bool allChosen) {
    m_weights = true;
    if (minkowski)
        m_step = ChoiceStep::Exponent;
    else
        exponentEntered(allChosen);
}

void ClassSteps::exponentEntered(bool allChosen) {
    m_step = allChosen ? ChoiceStep::Weights : ChoiceStep::Measure;
    if (allChosen) m_calculate = true;
}

void ClassSteps::calculateStarted() {
    m_save = m_methods = m_clusterRun = false;
}

void ClassSteps::calculateSucceeded(bool hasMetric) {
    m_save = m_methods = true;
    m_calculate = false;
    m_transformationShown = hasMetric;
    m_step = hasMetric ? ChoiceStep::Transformation : ChoiceStep::Measure;
}

void ClassSteps::beforeFileDialog() {
    m_calculate = m_classMatrix = false;
}

void ClassSteps::fileRead(bool hasMetric) {
    m_step = ChoiceStep::FileSettings;
    m_transformationShown = hasMetric;
    m_weights = true;
    m_driveVectorOk = false;
}

void ClassSteps::afterFileDialog() {
    m_save = m_methods = true;
}

void ClassSteps::methodChosen() {
    m_methods = false;
    m_clusterRun = true;
}

void ClassSteps::runStarted() {
    m_clusterRun = false;
    m_classMatrix = false;
}

void ClassSteps::runFinished() {
    m_methods = true;
    m_results = true;
    m_classMatrix = true;
}

void ClassSteps::discriminantFinished() {
    m_results = true;
}

void ClassSteps::resultsClosed() {
    m_results = false;
}

} // namespace tabulo::classification
