/*
 * Draws a scene of triangle meshes with lit, fixed-function OpenGL. setUpContext has to run on a
 * fresh context before paintScene, which relies on the lights, depth test and normalisation it
 * leaves switched on. paintScene then rebuilds both matrices from its arguments, clears the target
 * and passes the surface and the points to drawMesh. No variables here change between calls; what
 * lasts is the state in the GL context.
 */
#include "plot3d/montaro/ui/SceneRenderer.h"

#include "shared/numerics/GlGeometry.h"

#include <QOpenGLFunctions_2_0>

#include <algorithm>

namespace tabulo::montaro {

namespace {

// Positions have a non-zero w, so these are point lights placed at xyz divided by w: the second
// sits at (0.45, 0.75, -0.75).
struct Light {
    GLenum id;
    GLfloat ambient[4], diffuse[4], specular[4], position[4];
};

// Set with the model-view matrix at identity, so they stay fixed to the eye.
const Light kLights[] = {
    {GL_LIGHT0, {0.8f, 0.8f, 0.8f, 0}, {0.4f, 0.4f, 0.4f, 0}, {1, 1, 1, 0}, {-3, 0.2f, 0, 1}},
    {GL_LIGHT1, {0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0}, {0.1f, 0.1f, 0.1f, 0}, {0.3f, 0.5f, -0.5f, 0.6666667f}},
    {GL_LIGHT2, {1, 1, 1, 0}, {0, 0, 0, 0}, {0.3f, 0.3f, 0.3f, 0}, {-2, 2, 0, 1}},
};

// The arrays are read straight from the mesh's memory while glDrawArrays runs, so the mesh must
// live until this returns and no array buffer may be bound.
void drawMesh(QOpenGLFunctions_2_0& gl, const MeshArrays& mesh) {
    if (mesh.vertexCount() == 0) return;
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    gl.glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    gl.glColorPointer(3, GL_FLOAT, 0, mesh.colours.data());
    gl.glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount());
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

void setUpContext(QOpenGLFunctions_2_0& gl, bool offscreen) {
    gl.glShadeModel(GL_SMOOTH);
    gl.glClearColor(1, 1, 1, 0);
    gl.glClearDepth(1);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LESS);
    gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    for (const Light& l : kLights) {
        gl.glLightfv(l.id, GL_AMBIENT, l.ambient);
        gl.glLightfv(l.id, GL_DIFFUSE, l.diffuse);
        gl.glLightfv(l.id, GL_SPECULAR, l.specular);
        gl.glLightfv(l.id, GL_POSITION, l.position);
        gl.glLightf(l.id, GL_CONSTANT_ATTENUATION, 1);
        gl.glLightf(l.id, GL_LINEAR_ATTENUATION, 0);
        gl.glLightf(l.id, GL_QUADRATIC_ATTENUATION, 0);
    }
    gl.glEnable(GL_LIGHTING);
    gl.glEnable(GL_LIGHT0);
    if (offscreen)
        gl.glEnable(GL_LIGHT1);
    else
        gl.glDisable(GL_LIGHT1);
    gl.glDisable(GL_LIGHT2);
    gl.glEnable(GL_NORMALIZE);
    gl.glDisable(GL_BLEND);
    if (offscreen) {
        gl.glDisable(GL_POINT_SMOOTH);
        gl.glDisable(GL_POLYGON_SMOOTH);
    }
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void paintScene(QOpenGLFunctions_2_0& gl, const SceneInput& scene, const SceneTarget& target) {
    // At least one pixel each way, so an empty viewport cannot cause a division by zero below.
    const int w = std::max(target.viewport.width(), 1), h = std::max(target.viewport.height(), 1);
    gl.glViewport(0, 0, w, h);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // For a drawing 600 wide in a view of 1000 with bandLeft 300, the fractions are 0.3 and 0.9;
    // with viewWidth 0 and bandLeft 0 they are 0 and 1.
    const double viewWidth = target.viewWidth > 0 ? target.viewWidth : w;
    gl.glMultMatrixd(perspectiveBandMatrix(40.0, viewWidth / double(h), 1.0, 20.0,
                                           target.bandLeft / viewWidth, (target.bandLeft + w) / viewWidth)
                         .data());

    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    const ViewState& v = scene.view;
    gl.glTranslatef(GLfloat(v.shiftX), GLfloat(v.shiftY), GLfloat(v.shiftZ));
    // OpenGL applies the last call first: a vertex is turned about z, then x, then y, and shifted
    // last.
    gl.glRotatef(GLfloat(v.angleY), 0, 1, 0);
    gl.glRotatef(GLfloat(v.angleX), 1, 0, 0);
    gl.glRotatef(GLfloat(v.angleZ), 0, 0, 1);

    const GLfloat specular[] = {0.2f, 0.2f, 0.2f, 1.0f};
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    gl.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100);
    // From here the vertex colours set the ambient and diffuse material, while specular stays as
    // given above.
    gl.glEnable(GL_COLOR_MATERIAL);

    switch (scene.style) {
    case DrawStyle::Cage:
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    case DrawStyle::Tile:
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    case DrawStyle::Point:
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        break;
    case DrawStyle::TilePoint:
        break;
    }
    // Without a ready scene the cleared white background is the result.
    if (!scene.sceneReady) return;
    if (scene.style == DrawStyle::TilePoint) {
        // A formula surface (flipped normals) faces the other way.
        gl.glPolygonMode(GL_FRONT, scene.normalsFlipped ? GL_POINT : GL_FILL);
        gl.glPolygonMode(GL_BACK, scene.normalsFlipped ? GL_FILL : GL_POINT);
    }
    gl.glPointSize(target.pointSize);
    gl.glLineWidth(target.lineWidth);
    if (scene.surface) drawMesh(gl, *scene.surface);
    if (scene.points) {
        // The point meshes are drawn as solid triangles, whatever style the surface has.
        gl.glPointSize(1);
        gl.glLineWidth(1);
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        drawMesh(gl, *scene.points);
    }
    gl.glFlush();
}

} // namespace tabulo::montaro
