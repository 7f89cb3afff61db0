#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.hpp"

namespace engine {

// A linked vertex + fragment shader pair with its uniform locations looked up once.
class GlProgram {
public:
    // Throws std::runtime_error with the driver's log when a stage does not compile or link.
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLint Location(const std::string& name);

    void Set(const std::string& name, int v) { glUniform1i(Location(name), v); }
    void Set(const std::string& name, float v) { glUniform1f(Location(name), v); }
    void Set(const std::string& name, const Vector2& v) { glUniform2fv(Location(name), 1, &v.x); }
    void Set(const std::string& name, const Vector3& v) { glUniform3fv(Location(name), 1, &v.x); }
    void Set(const std::string& name, const Vector4& v) { glUniform4fv(Location(name), 1, &v.x); }
    void Set(const std::string& name, const Color& c) {
        glUniform4f(Location(name), c.r, c.g, c.b, c.a);
    }
    void Set(const std::string& name, const Matrix4& m) {
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]);
    }
    void Set(const std::string& name, const glm::mat3& m) {
        glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
