#include "main/ui/SplashView.h"

#include "shared/gui/FixedFunctionGl.h"
#include "shared/gui/PictureFileReader.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <QScreen>

namespace tabulo {

namespace {

constexpr int kTextureSide = 256;

} // namespace

QSurfaceFormat splashSurfaceFormat() {
    return fixedFunctionFormat(0);
}

QString probeSplashOpenGL() {
    return probeFixedFunctionOpenGL(splashSurfaceFormat());
}

QImage loadSplashTexture(const QString& path, QString* error) {
    PictureFileReader file(path);
    QImage picture = file.reader().read();
    if (picture.isNull()) {
        if (error) *error = file.errorString();
        return {};
    }
    return picture.convertToFormat(QImage::Format_RGB888)
        .scaled(kTextureSide, kTextureSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .mirrored(false, true);
}

SplashView::SplashView(const SplashAnimation* animation, QWidget* parent)
    : QOpenGLWidget(parent), m_animation(animation) {
    setFormat(splashSurfaceFormat());
    m_sphere = buildSphere(1.0, 30, 20);
    if (QScreen* screen = QGuiApplication::primaryScreen()) m_screen = screen->geometry().size();
}

SplashView::~SplashView() {
    if (m_textureId && context()) {
        makeCurrent();
        if (auto* f = fixedFunctions(context())) f->glDeleteTextures(1, &m_textureId);
        doneCurrent();
    }
}

void SplashView::setTexture(const QImage& texture) {
    m_texture = texture;
    m_textureDirty = true;
    update();
}

void SplashView::initializeGL() {
    auto* f = fixedFunctions(context());
    if (!f) return;
    const auto* renderer = reinterpret_cast<const char*>(f->glGetString(GL_RENDERER));
    const QString name = renderer ? QString::fromLatin1(renderer).toLower() : QString();
    m_software = name.contains(QLatin1String("llvmpipe")) || name.contains(QLatin1String("softpipe")) ||
                 name.contains(QLatin1String("software"));
    f->glShadeModel(GL_SMOOTH);
    f->glClearDepth(1.0);
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LEQUAL);
    f->glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    f->glMatrixMode(GL_PROJECTION);
    f->glLoadIdentity();
    f->glClearColor(0.7f, 0.35f, 0.7f, 0.0f);

    const GLfloat ambient[] = {0.8f, 0.8f, 0.8f, 0.0f};
    const GLfloat diffuse[] = {0.6f, 0.6f, 0.6f, 0.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 0.0f};
    const GLfloat position[] = {-2.0f, 0.1f, 1.0f, 1.0f};
    f->glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    f->glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    f->glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    f->glLightfv(GL_LIGHT0, GL_POSITION, position);
    f->glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
    f->glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    f->glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
    f->glEnable(GL_LIGHTING);
    f->glEnable(GL_LIGHT0);
    const GLfloat materialSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    f->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    f->glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
    f->glEnable(GL_COLOR_MATERIAL);
    f->glEnable(GL_NORMALIZE);

    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    f->glGenTextures(1, &m_textureId);
    f->glBindTexture(GL_TEXTURE_2D, m_textureId);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f->glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    m_textureDirty = true;
}

void SplashView::uploadTexture() {
    auto* f = fixedFunctions(context());
    if (!f || !m_textureDirty) return;
    m_textureDirty = false;
    if (m_texture.isNull()) return;
    f->glBindTexture(GL_TEXTURE_2D, m_textureId);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // QImage pads rows to 4 bytes; 256 RGB pixels make 768, so rows are packed.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSide, kTextureSide, 0, GL_RGB, GL_UNSIGNED_BYTE,
                    m_texture.constBits());
}

void SplashView::paintGL() {
    auto* f = fixedFunctions(context());
    if (!f) return;
    uploadTexture();
    ++m_frames;

    const qreal ratio = devicePixelRatioF();
    const QSize screen = m_screen.isEmpty() ? size() : m_screen;
    f->glViewport(0, 0, GLsizei(screen.width() * ratio), GLsizei(screen.height() * ratio));

    f->glMatrixMode(GL_PROJECTION);
    f->glLoadIdentity();
    const auto projection =
        perspectiveMatrix(30.0, double(screen.width()) / double(std::max(1, screen.height())), 1.0, 50.0);
    f->glMultMatrixd(projection.data());
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!m_animation) return;
    const SplashAnimation& a = *m_animation;
    f->glMatrixMode(GL_MODELVIEW);
    f->glLoadIdentity();
    f->glColor3b(70, 70, 70);
    f->glTranslated(a.x, a.y, a.z);
    f->glRotatef(a.rx, 1.0f, 0.0f, 0.0f);
    f->glRotatef(a.ry, 0.0f, 1.0f, 0.0f);
    f->glRotatef(a.rz, 0.0f, 0.0f, 1.0f);

    const bool textured = !m_texture.isNull();
    if (textured) {
        f->glEnable(GL_TEXTURE_2D);
        f->glBindTexture(GL_TEXTURE_2D, m_textureId);
    }
    f->glDisable(GL_COLOR_MATERIAL);
    const float scale = a.r / 3.0f;
    f->glPushMatrix();
    f->glScalef(scale, scale, scale);
    for (const auto& strip : m_sphere.strips) {
        f->glBegin(GL_QUAD_STRIP);
        for (const SphereVertex& v : strip) {
            f->glTexCoord2f(v.s, v.t);
            f->glNormal3f(v.nx, v.ny, v.nz);
            f->glVertex3f(v.x, v.y, v.z);
        }
        f->glEnd();
    }
    f->glPopMatrix();
    f->glEnable(GL_COLOR_MATERIAL);
    if (textured) f->glDisable(GL_TEXTURE_2D);
    f->glFlush();
}

} // namespace tabulo
