// Battle items (a skeleton prop or its picture): drawn as the atlas shows them, tinted towards "sColor",
// the item's colour.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform vec3 sColor;

void main()
{
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    colour.rgb = mix(colour.rgb, colour.rgb * sColor, 0.5);
    gl_FragColor = colour * v_fragmentColor;
}
