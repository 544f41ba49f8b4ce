#version 120
// Per-fragment Phong lighting, fragment stage: ambient, diffuse and specular terms of light 0
// on the front material, with the normal interpolated across the primitive.

varying vec3 eyePosition;
varying vec3 eyeNormal;

void main()
{
    vec3 n = normalize(eyeNormal);
    vec4 lightPosition = gl_LightSource[0].position;
    // A light with w = 0 is a direction; otherwise it is a point in eye space.
    vec3 l = lightPosition.w == 0.0 ? normalize(lightPosition.xyz)
                                    : normalize(lightPosition.xyz - eyePosition);
    vec3 v = normalize(-eyePosition);
    vec3 r = reflect(-l, n);

    float diffuse = max(dot(n, l), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(r, v), 0.0), gl_FrontMaterial.shininess) : 0.0;

    vec4 colour = gl_FrontLightModelProduct.sceneColor + gl_FrontLightProduct[0].ambient
                  + gl_FrontLightProduct[0].diffuse * diffuse
                  + gl_FrontLightProduct[0].specular * specular;
    gl_FragColor = vec4(colour.rgb, 1.0);
}
