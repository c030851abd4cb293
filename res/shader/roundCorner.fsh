// The avatar's picture with rounded corners: texels outside a circle of the corner radius at each corner are
// left transparent.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;

const float radius = 0.18;

void main() {
    vec2 p = v_texCoord;
    vec2 corner = clamp(p, vec2(radius), vec2(1.0 - radius));
    if (distance(p, corner) > radius) discard;
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, p);
}
