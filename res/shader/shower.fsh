// The demonstration figure: drawn as the atlas shows it, its visibility given by "scale" (0 hidden, 1 fully
// shown) as it fades in and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform sampler2D bodyTex;
uniform sampler2D legTex;
uniform sampler2D armTex;
uniform float scale;

void main()
{
    vec4 mask = texture2D(CC_Texture0, v_texCoord);
    vec4 colour = texture2D(bodyTex, v_texCoord) * mask.r + texture2D(legTex, v_texCoord) * mask.g +
                  texture2D(armTex, v_texCoord) * mask.b;
    gl_FragColor = colour * v_fragmentColor * scale;
}
