/*
 * Compiles two shader stages, links them and owns the resulting program until destruction.
 * Construction either completes or deletes the GL objects it made and throws. Uniform locations
 * are asked for on the first use of a name and then cached. The setters write to whichever program
 * is current, so Use must be called before them.
 */
#include "engine/render/gl/GlProgram.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

std::string InfoLog(GLuint id, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 when there is no log; at least
    // one character keeps the buffer valid.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(id, length, nullptr, log.data())
            : glGetShaderInfoLog(id, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum stage, std::string_view source) {
    const GLuint id = glCreateShader(stage);
    const char* text = source.data();
    // A string_view need not end in a null, so the length is passed explicitly.
    const auto size = static_cast<GLint>(source.size());
    glShaderSource(id, 1, &text, &size);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log has to be read before the shader is deleted.
        const std::string log = InfoLog(id, false);
        glDeleteShader(id);
        throw std::runtime_error("shader does not compile: " + log);
    }
    return id;
}

}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // The destructor does not run for a constructor that throws, so the first shader must be
    // deleted here.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(id_, true);
        glDeleteProgram(id_);
        throw std::runtime_error("shaders do not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

GLint GlProgram::Location(const std::string& name) {
    auto it = locations_.find(name);
    if (it == locations_.end()) {
        // An unknown name is cached as -1, which glUniform calls silently ignore.
        it = locations_.emplace(name, glGetUniformLocation(id_, name.c_str())).first;
    }
    return it->second;
}

}  // namespace engine
