/*
 * Holds GLSL 3.30 programs as vertex and fragment pairs for surfaces, projectors, shadow depth,
 * sky and screen filters. The mesh shaders read the attribute locations that GlResources sets up.
 * The full-screen vertex shader needs no vertex buffer: vertex IDs 0, 1 and 2 become (-1,-1),
 * (3,-1) and (-1,3), one triangle that covers the screen, at depth 1.0 on the far plane. It feeds
 * both the sky and the screen filters. In the crosshatch filter darker pixels collect more line
 * sets: a luminance of 0.5 passes the 0.85 and 0.6 thresholds and gets two.
 */
#pragma once

// Engine-internal: the GLSL sources of the renderer's built-in programs.

namespace engine::render::glsl {

// Meshes: lit or unlit surfaces with fog.
inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform mat4 u_viewProj;
uniform vec4 u_texST;
// Projectors draw the same surfaces again: their depths must match to the bit.
invariant gl_Position;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
// How far along a strip the vertex lies (0 at its first point, 1 at its last), untiled.
out float v_along;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(u_normalMatrix) * a_normal;
    v_color = a_color;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    v_along = a_uv.y;
    gl_Position = u_viewProj * world;
}
)";

// Lights the base colour, adds emission, then applies fog. u_shadowMatrix must map into 0 to 1 on
// each axis, since the result is used directly as UV and depth; points off the map count as lit.
// The shadow bias grows from 0.001 facing the sun to 0.004 at a grazing angle, which keeps
// surfaces from shadowing themselves. u_pointPos.w is the light's reach: at half of it the squared
// fade leaves 0.25. u_pointCount must not exceed the array size of 4. Linear fog from 10 to 50
// keeps half the colour at distance 30.
inline constexpr const char* kSurfaceFragment = R"(#version 330 core
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in float v_along;
uniform vec4 u_color;
// A material's "_Progress": strips show only up to that share of their length; below 0 it is off.
uniform float u_reveal;
uniform vec3 u_emission;
uniform sampler2D u_mainTex;
uniform int u_hasTexture;
uniform int u_lit;
uniform int u_shadowed;
uniform mat4 u_shadowMatrix;
uniform sampler2D u_shadowMap;
uniform float u_shadowTexel;
uniform vec3 u_ambient;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform int u_pointCount;
uniform vec4 u_pointPos[4];
uniform vec3 u_pointColor[4];
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;
uniform int u_fogToBlack;
uniform vec3 u_cameraPos;
out vec4 o_color;
// 1 where the sun reaches the point, 0 in full shadow; 3 x 3 samples soften the edge.
float SunVisibility(vec3 n) {
    if (u_shadowed == 0) {
        return 1.0;
    }
    vec4 p = u_shadowMatrix * vec4(v_worldPos, 1.0);
    vec3 s = p.xyz / p.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) {
        return 1.0;
    }
    float bias = max(0.004 * (1.0 - dot(n, -u_lightDir)), 0.001);
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            float depth = texture(u_shadowMap, s.xy + vec2(x, y) * u_shadowTexel).r;
            lit += s.z - bias > depth ? 0.0 : 1.0;
        }
    }
    return lit / 9.0;
}
void main() {
    if (u_reveal >= 0.0 && v_along > u_reveal) {
        discard;
    }
    vec4 base = u_color * v_color;
    if (u_hasTexture != 0) {
        base *= texture(u_mainTex, v_uv);
    }
    vec3 rgb = base.rgb;
    if (u_lit != 0) {
        vec3 n = normalize(v_normal);
        vec3 light = u_ambient + u_lightColor * max(dot(n, -u_lightDir), 0.0) * SunVisibility(n);
        for (int i = 0; i < u_pointCount; ++i) {
            vec3 d = u_pointPos[i].xyz - v_worldPos;
            float dist = length(d);
            float fade = clamp(1.0 - dist / u_pointPos[i].w, 0.0, 1.0);
            light += u_pointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
        }
        rgb *= light;
    }
    rgb += u_emission;
    if (u_fogMode != 0) {
        float dist = length(v_worldPos - u_cameraPos);
        float f = 1.0;
        if (u_fogMode == 1) {
            f = clamp((u_fogParams.y - dist) / max(u_fogParams.y - u_fogParams.x, 1e-4), 0.0, 1.0);
        } else if (u_fogMode == 2) {
            f = exp(-u_fogParams.z * dist);
        } else {
            float e = u_fogParams.z * dist;
            f = exp(-e * e);
        }
        rgb = mix(u_fogToBlack != 0 ? vec3(0.0) : u_fogColor, rgb, f);
    }
    o_color = vec4(rgb, base.a);
}
)";

// A projector's picture laid over surfaces already drawn.
inline constexpr const char* kProjectorVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat4 u_projector;
invariant gl_Position;
out vec4 v_projected;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_projected = u_projector * world;
    gl_Position = u_viewProj * world;
}
)";

// Points with w at or below zero lie behind the projector and are dropped before the divide, which
// would mirror them into view. What remains must fall inside the projector's -1 to 1 box, and its
// centre (0,0) reads the texture at (0.5,0.5). Without a texture the picture is a round spot: full
// alpha out to radius 0.7, half at 0.85 and none from 1.0 on, so the corners of the box stay
// clear.
inline constexpr const char* kProjectorFragment = R"(#version 330 core
in vec4 v_projected;
uniform vec4 u_color;
uniform int u_hasTexture;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() {
    if (v_projected.w <= 0.0) {
        discard;
    }
    vec3 p = v_projected.xyz / v_projected.w;
    if (abs(p.x) > 1.0 || abs(p.y) > 1.0 || abs(p.z) > 1.0) {
        discard;
    }
    vec4 c = u_color;
    if (u_hasTexture != 0) {
        c *= texture(u_mainTex, p.xy * 0.5 + 0.5);
    } else {
        c.a *= 1.0 - smoothstep(0.7, 1.0, length(p.xy));
    }
    o_color = c;
}
)";

// Depth only, from the sun, for shadows.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
)";

// Empty on purpose: the depth buffer is filled from gl_Position without any fragment output, so
// this pass needs no colour attachment.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {
}
)";

// A triangle that covers the screen, with UVs over it.
inline constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 v_uv;
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    v_ndc = p * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes; the difference of the two points is the view
// direction, whatever the camera's position. With a texture, the direction becomes longitude and
// latitude: +Z reads u = 0.5, +X reads 0.75 and straight up reads v = 1. A rotation of 90 degrees
// makes +Z read 0.75. The clamp keeps rounding from pushing asin out of its domain. Without a
// texture, the square root makes colours change fastest near the horizon: a height of 0.25 is
// already halfway to u_top.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform int u_hasTexture;
uniform sampler2D u_mainTex;
uniform vec3 u_tint;
uniform float u_rotation;
uniform float u_exposure;
out vec4 o_color;
void main() {
    vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 rgb;
    if (u_hasTexture != 0) {
        float r = radians(u_rotation);
        vec3 d = vec3(cos(r) * dir.x + sin(r) * dir.z, dir.y, -sin(r) * dir.x + cos(r) * dir.z);
        vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.14159265 + 0.5);
        rgb = texture(u_mainTex, uv).rgb * u_tint;
    } else if (dir.y >= 0.0) {
        rgb = mix(u_horizon, u_top, sqrt(dir.y));
    } else {
        rgb = mix(u_horizon, u_ground, sqrt(-dir.y));
    }
    o_color = vec4(rgb * u_exposure, 1.0);
}
)";

// Screen filters. Modes: 0 copy, 1 colour filter, 2 crosshatch, 3 underwater.
inline constexpr const char* kPostFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform int u_mode;
uniform vec4 u_color;
uniform float u_time;
uniform float u_distortion;
uniform float u_width;
uniform vec4 u_resolution;
out vec4 o_color;
void main() {
    if (u_mode == 3) {
        vec2 uv = v_uv;
        uv.x += sin(uv.y * 25.0 + u_time * 2.0) * 0.004 * u_distortion;
        uv.y += cos(uv.x * 20.0 + u_time * 1.7) * 0.003 * u_distortion;
        vec4 src = texture(u_source, clamp(uv, 0.0, 1.0));
        o_color = vec4(mix(src.rgb, u_color.rgb, u_color.a), 1.0);
        return;
    }
    vec4 src = texture(u_source, v_uv);
    if (u_mode == 1) {
        o_color = vec4(src.rgb * u_color.rgb, 1.0);
    } else if (u_mode == 2) {
        vec2 px = v_uv * u_resolution.xy;
        px += vec2(sin(px.y * 0.05 + u_time), cos(px.x * 0.05 + u_time)) * u_distortion;
        float lum = dot(src.rgb, vec3(0.299, 0.587, 0.114));
        float spacing = 8.0 * max(u_width, 0.5);
        float line = max(u_width, 0.5);
        float ink = 1.0;
        if (lum < 0.85 && mod(px.x + px.y, spacing) < line) ink = 0.0;
        if (lum < 0.6 && mod(px.x - px.y, spacing) < line) ink = 0.0;
        if (lum < 0.4 && mod(px.x + px.y - spacing * 0.5, spacing) < line) ink = 0.0;
        if (lum < 0.2 && mod(px.x - px.y - spacing * 0.5, spacing) < line) ink = 0.0;
        o_color = vec4(mix(vec3(0.1), mix(vec3(1.0), src.rgb, 0.3), ink), 1.0);
    } else {
        o_color = vec4(src.rgb, 1.0);
    }
}
)";

}  // namespace engine::render::glsl
