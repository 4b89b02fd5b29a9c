/*
 * Keeps one application pointer and the surface attributes in file-level variables.
 */
#include "axle/platform/Application.h"

namespace axle {
namespace {
Application* gApplication = nullptr;
GLContextAttrs gAttrs;
}  // namespace

Application::Application() { gApplication = this; }

Application::~Application() {
    // An older instance that dies late must not clear a newer one's registration.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { gAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return gAttrs; }

}  // namespace axle
