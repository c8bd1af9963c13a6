#pragma once

namespace engine::gl {

// The renderer's shader sources, without the version line (ShaderProgram adds the dialect's).
// They stay inside GLSL ES 3.00: explicit attribute and output locations, no desktop-only calls.
struct Shaders {
    // Meshes, instanced: one model matrix per instance in attributes 4..7.
    static const char* const sceneVertex;
    static const char* const sceneFragment;
    // Depth only, from the light.
    static const char* const shadowVertex;
    static const char* const shadowFragment;
    // A full-screen triangle with the sky gradient.
    static const char* const skyVertex;
    static const char* const skyFragment;
    // Camera-facing particle quads, instanced.
    static const char* const particleVertex;
    static const char* const particleFragment;
    // Coloured debug lines.
    static const char* const lineVertex;
    static const char* const lineFragment;
};

} // namespace engine::gl
